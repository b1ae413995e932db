/*
 * Draws random values from two saved generator states and converts between dates, seconds and time
 * texts. The two basic GetRandom overloads wrap one Range call between Load and Save, so the
 * streams advance independently while sharing one platform generator. Weighted picks,
 * probabilities and circle points all go through these overloads, so the order of calls on a
 * stream decides what each caller gets. The time functions use no random state.
 */
#include <algorithm>
#include <cmath>

#include "engine/platform/ResetRegistry.h"
#include "engine/util/Format.h"
#include "game/core/Expand.h"
#include "game/core/Mutilang.h"

namespace game {

engine::RandomState Expand::staticRandomState{};
engine::RandomState Expand::trueRandomState{};
std::vector<float> Expand::tempList;

namespace {
// Stands below the three statics because initialization within a file runs top to bottom, so they
// exist before the reset is registered.
const engine::RegisteredReset kReset{[] { Expand::ResetRandom(); }};
}  // namespace

// Both streams receive the same state, so equal calls on either give equal values until their call
// sequences differ.
void Expand::SetRandomSeed(int seed) {
    engine::Random::InitState(seed);
    staticRandomState = engine::Random::state();
    trueRandomState = engine::Random::state();
}

// The seeded stream keeps its position; the platform generator is left reseeded as well.
void Expand::SetRandomSeed2TrueRandom(int seed) {
    engine::Random::InitState(seed);
    trueRandomState = engine::Random::state();
}

void Expand::ResetRandom() {
    SetRandomSeed(0);
    tempList.clear();
}

void Expand::Load(bool bySeedStatic) {
    engine::Random::SetState(bySeedStatic ? staticRandomState : trueRandomState);
}
void Expand::Save(bool bySeedStatic) {
    (bySeedStatic ? staticRandomState : trueRandomState) = engine::Random::state();
}

int Expand::GetRandom(int min, int max, bool bySeedStatic) {
    Load(bySeedStatic);
    const int r = engine::Random::Range(min, max);
    Save(bySeedStatic);
    return r;
}

float Expand::GetRandom(float min, float max, bool bySeedStatic) {
    Load(bySeedStatic);
    const float r = engine::Random::Range(min, max);
    Save(bySeedStatic);
    return r;
}

// The weights are copied in list order, so the picked index fits both lists. An empty list yields
// a default ItemWeight, whose weight is 1 although its id is empty.
ItemWeight Expand::GetRandom(const std::vector<ItemWeight>& list, bool byStatic) {
    tempList.clear();
    for (const ItemWeight& w : list) tempList.push_back(w.weight);
    return GetRandomByWeight(list, tempList, byStatic);
}

int Expand::GetRandomByWeight(const std::vector<float>& weight, bool bySeedStatic) {
    if (weight.empty()) {
        engine::Log::Error("GetRandomByWeight: no weights, nothing to pick");
        return -1;
    }
    float sum = 0;
    for (float w : weight) sum += w * 10000;
    float r = GetRandom(0.0f, sum, bySeedStatic);
    // Walks the weights until the draw is used up. With weights 1 and 3 the sum is 40000; a draw
    // of 15000 leaves 5000 after the first and -25000 after the second, giving index 1. If all
    // weights are zero, the draw is 0 and index 0 wins.
    for (std::size_t i = 0; i < weight.size(); ++i) {
        r -= weight[i] * 10000;
        if (r <= 0) return static_cast<int>(i);
    }
    // Float rounding can leave a tiny positive rest after the last subtraction; the last index
    // takes it.
    return static_cast<int>(weight.size()) - 1;
}

int Expand::GetRandomByWeight(const std::vector<int>& weight, bool bySeedStatic) {
    if (weight.empty()) return -1;
    // 64-bit: the 32-bit sum of weights x 10000 overflows for large weights.
    std::int64_t sum = 0;
    for (int w : weight) sum += static_cast<std::int64_t>(w) * 10000;
    // GetRandom takes 32-bit bounds, so the sum is clamped before it is narrowed.
    const auto top = static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    std::int64_t r = GetRandom(0, top, bySeedStatic);
    for (std::size_t i = 0; i < weight.size(); ++i) {
        r -= static_cast<std::int64_t>(weight[i]) * 10000;
        if (r <= 0) return static_cast<int>(i);
    }
    return static_cast<int>(weight.size()) - 1;
}

// The value is a fraction of 1. Zero or less returns before drawing, so the stream does not
// advance; above 1 it always succeeds.
bool Expand::GetProbability(float value, bool bySeedStatic) {
    if (value <= 0) return false;
    return GetRandom(0.0f, 1.0f, bySeedStatic) < value;
}

// The weight is a percentage. Unlike GetProbability this draws even for 0, so the stream moves on
// with each call.
bool Expand::Probability(float weight, bool bySeedStatic) {
    return GetRandom(0.0f, 100.0f, bySeedStatic) < weight;
}

engine::Vector2 Expand::GetRandomOnCircle(bool bySeedStatic) {
    const float a = GetRandom(0.0f, 360.0f, bySeedStatic) * 3.1415927f / 180.0f;
    // (0, 1) turned clockwise by a.
    return {std::sin(a), std::cos(a)};
}

std::int64_t Expand::ToTimeStamp(const engine::DateTime& value) {
    // Both sides are local times, so the zone offset of the epoch cancels out. ToTimestamp adds to
    // the same local epoch and is the inverse for whole seconds.
    const double epochLocal = engine::DateTime::FromUnixLocal(0).CivilSeconds();
    return static_cast<std::int64_t>(std::trunc(value.CivilSeconds() - epochLocal));
}

engine::DateTime Expand::ToTimestamp(std::int64_t seconds) {
    return engine::DateTime::FromUnixLocal(0).AddSeconds(static_cast<double>(seconds));
}

bool Expand::IsSameDay(const engine::DateTime& t1, const engine::DateTime& t2) {
    return t1.year == t2.year && t1.month == t2.month && t1.day == t2.day;
}

// Parts are not padded: 65 gives "1:5".
std::string Expand::FormatSecondMS(int second) {
    int m = 0, s = second;
    if (second >= 60) {
        m = second / 60;
        s = second % 60;
    }
    return std::to_string(m) + ":" + std::to_string(s);
}

std::string Expand::FormatSecondHMS(int second) {
    int h = 0, m = 0, s = second;
    if (second >= 60) {
        m = second / 60;
        s = second % 60;
    }
    if (second >= 3600) {
        h = second / 3600;
        // Replaces the total minutes with those left over after the hours: for 3725 seconds m goes
        // from 62 to 2.
        m = second / 60 % 60;
    }
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s) + ":";
}

std::string Expand::FormatHourString(float hour) {
    // The small shift lets an hour just short of a whole one count as whole: 1.995 becomes 2.005,
    // so h is 2 and the minutes round to 0.
    const float shifted = hour <= 0 ? hour - 0.01f : hour + 0.01f;
    // The upper bound is the largest float below 2^31, which keeps the cast to int defined.
    const int h = static_cast<int>(std::clamp(std::trunc(shifted), -2147483648.0f, 2147483520.0f));
    const float m = std::trunc((hour - static_cast<float>(h)) * 60 + 0.5f);
    if (h != 0 && m == 0) return std::to_string(h) + Mutilang::Get("小时");
    if (h != 0) return std::to_string(h) + Mutilang::Get("小时") + engine::ToText(m) + Mutilang::Get("分钟");
    return engine::ToText(m) + Mutilang::Get("分钟");
}

// Pads each part to two digits: 3725 gives "01:02:05" with hours. Without them the minutes run
// past 59, giving "62:05".
std::string Expand::GetTimeStr(int time, bool haveHour) {
    const auto t = static_cast<float>(time);
    if (haveHour) {
        const float h = std::floor(t / 3600);
        const float m = std::floor(t / 60 - h * 60);
        const float s = std::floor(t - m * 60 - h * 3600);
        return engine::Format("{0:00}:{1:00}:{2:00}", {h, m, s});
    }
    const float m = std::floor(t / 60);
    const float s = std::floor(t - m * 60);
    return engine::Format("{0:00}:{1:00}", {m, s});
}

}  // namespace game
