#pragma once
// Expand: the game's static utilities. Random streams: two saved states of the platform generator;
// every draw loads the chosen stream's state, draws once and saves it back, leaving the platform
// generator in that state. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Math.h"
#include "engine/util/DateTime.h"
#include "engine/util/Random.h"

namespace game {

struct ItemWeight {
    std::string id;  // an item id; empty means nothing
    float weight = 1;
    ItemWeight() = default;
    ItemWeight(std::string id_, float weight_ = 1) : id(std::move(id_)), weight(weight_) {}
};

class Expand {
public:
    Expand() = delete;

    // ---- random streams ----
    static engine::RandomState staticRandomState;  // the seeded stream (bySeedStatic = true)
    static engine::RandomState trueRandomState;    // the stream the game draws from
    static std::vector<float> tempList;            // weights of the last weighted pick

    static void SetRandomSeed(int seed);
    static void SetRandomSeed2TrueRandom(int seed);
    // [min, max); min when min == max.
    static int GetRandom(int min, int max, bool bySeedStatic);
    // [min, max], both ends included.
    static float GetRandom(float min, float max, bool bySeedStatic);

    // A pick proportional to weight; none (empty id) with an error for an empty list.
    static ItemWeight GetRandom(const std::vector<ItemWeight>& list, bool byStatic);
    template <class T>
    static T GetRandomByWeight(const std::vector<T>& list, const std::vector<float>& weights, bool bySeedStatic);
    // An index proportional to weight; -1 with an error for an empty list.
    static int GetRandomByWeight(const std::vector<float>& weight, bool bySeedStatic);
    static int GetRandomByWeight(const std::vector<int>& weight, bool bySeedStatic);
    // A uniform pick; the element type's default with an error for an empty array.
    template <class T>
    static T GetRandom(const std::vector<T>& arr, bool isStatic);
    // A uniform pick; the element type's default for an empty array (no error).
    template <class T>
    static T GetRandomArray(const std::vector<T>& array, bool bySeedStatic);
    static bool GetProbability(float value, bool bySeedStatic);
    static bool Probability(float weight, bool bySeedStatic);
    static engine::Vector2 GetRandomOnCircle(bool bySeedStatic);

    // ---- time stamps and time texts ----
    // Seconds from 1970-01-01 00:00 UTC to the local date and time `value`.
    static std::int64_t ToTimeStamp(const engine::DateTime& value);
    // 1970-01-01 00:00 UTC plus `seconds`, as local date and time.
    static engine::DateTime ToTimestamp(std::int64_t seconds);
    static bool IsSameDay(const engine::DateTime& t1, const engine::DateTime& t2);
    static std::string FormatSecondMS(int second);
    static std::string FormatSecondHMS(int second);
    static std::string FormatHourString(float hour);
    static std::string GetTimeStr(int time, bool haveHour);

    // ---- mark-up ----
    static std::string setColorFormat;  // "<color=#{0}>{1}</color>"
    // `text` in colour mark-up: red, green and blue as six upper-case hex digits; alpha ignored.
    static std::string SetColor(const std::string& text, engine::Color color);
    static std::string SetColor(const std::string& text, const std::string& colorStr);

    // Sets both streams to a fixed state (tests).
    static void ResetRandom();

private:
    static void Load(bool bySeedStatic);
    static void Save(bool bySeedStatic);
};

template <class T>
T Expand::GetRandomByWeight(const std::vector<T>& list, const std::vector<float>& weights, bool bySeedStatic) {
    const int i = GetRandomByWeight(weights, bySeedStatic);
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        if (i >= 0) engine::Log::Error("GetRandomByWeight: more weights than elements");
        return T{};
    }
    return list[static_cast<std::size_t>(i)];
}

template <class T>
T Expand::GetRandom(const std::vector<T>& arr, bool isStatic) {
    if (arr.empty()) {
        engine::Log::Error("GetRandom: the list is empty, nothing to pick");
        return T{};
    }
    return arr[static_cast<std::size_t>(GetRandom(0, static_cast<int>(arr.size()), isStatic))];
}

template <class T>
T Expand::GetRandomArray(const std::vector<T>& array, bool bySeedStatic) {
    if (array.empty()) return T{};
    return array[static_cast<std::size_t>(GetRandom(0, static_cast<int>(array.size()), bySeedStatic))];
}

}  // namespace game
