#pragma once
// Expand: the game's static utilities. Random streams: two saved states of the platform generator;
// every draw loads the chosen stream's state, draws once and saves it back, leaving the platform
// generator in that state. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/SpriteRenderer.h"
#include "engine/assets/Texture2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/util/DateTime.h"
#include "engine/util/IntVector.h"
#include "engine/util/Random.h"

namespace game {

class AudioObject;
using JsonData = nlohmann::ordered_json;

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
    static T GetRandomByWeight(const std::vector<T>& list, const std::vector<float>& weights,
                               bool bySeedStatic);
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

    // ---- text checks and JSON values ----
    static bool IsNotNullOrEmpty(const std::string& str) { return !str.empty(); }
    static bool IsNullOrEmpty(const std::string& str) { return str.empty(); }
    // An int (a 32-bit integer) as is, a double truncated, anything else (a long included) 0.
    static int ToInt(const JsonData& data);
    // An integer as is, a double truncated to 32 bits, anything else 0.
    static std::int64_t ToLong(const JsonData& data);
    static float ToFloat(const JsonData& data);
    // The value's text parsed as a number; 0 with the error "ToDouble ERROR" when it is not one.
    static double ToDouble(const JsonData& data);
    static engine::Vector2 ToVector2(const JsonData& data);
    static engine::Vector2 ToVector(const JsonData& data) { return ToVector2(data); }
    static engine::Vector3 ToVector3(const JsonData& data);
    static engine::Vector2Int ToVector2Int(const JsonData& data);
    static bool IsVector(const JsonData& data);
    static JsonData ToJsonData(engine::Vector2Int v);
    static JsonData ToJson(engine::Vector2 v);
    static JsonData ToJson(engine::Vector3 v) { return ToJson(engine::Vector2{v.x, v.y}); }
    static bool TryGetValue(const JsonData& data, const std::string& key, JsonData& value);

    // ---- mark-up and colours ----
    static std::string setColorFormat;  // "<color=#{0}>{1}</color>"
    // `text` in colour mark-up: red, green and blue as six upper-case hex digits; alpha ignored.
    static std::string SetColor(const std::string& text, engine::Color color);
    static std::string SetColor(const std::string& text, const std::string& colorStr);
    static std::string SetSize(const std::string& org, float size);
    static std::string SetBlod(const std::string& org);
    static engine::Color SetColorAlpha(engine::Color color, float a) {
        return {color.r, color.g, color.b, a};
    }
    static engine::Color AddLight(engine::Color color, float value);

    // ---- geometry and angles (degrees; clockwise turns) ----
    static engine::Vector2 RotateByAngle(engine::Vector2 ori, float angle);
    static engine::Vector2 RotateByAngle(engine::Vector3 ori, float angle) {
        return RotateByAngle(To2D(ori), angle);
    }
    static engine::Vector2 RotateAngle(engine::Vector2 org, float angle) { return RotateByAngle(org, angle); }
    static engine::Vector3 VectorRotate(engine::Vector3 ori, float angle, engine::Vector3 axe);
    static void SetUp(engine::Transform& transform, engine::Vector3 up);
    static float GetAngleWithSymbol(engine::Vector2 vector1, engine::Vector2 vector2);
    static float GetAngleIn180(float n);
    static float Angle2PiAngle(float angle) { return angle * kPi / 180; }
    static float PiAngle2Angle(float angle) { return angle / kPi * 180; }
    static engine::Vector2 GetProjection(engine::Vector3 org, engine::Vector3 target);
    static engine::Vector2 GetProjection(engine::Vector2 org, engine::Vector3 target) {
        return GetProjection(To3D(org), target);
    }
    static float GetProjectionValue(engine::Vector3 org, engine::Vector3 target);
    static float GetProjectionValue(engine::Vector2 org, engine::Vector3 target) {
        return GetProjectionValue(To3D(org), target);
    }
    static engine::Vector3 GetRelativePosition(const engine::Transform& origin, engine::Vector3 position);
    static void LerpLook2D(engine::Transform& transform, engine::Vector2 dir, float t);
    static bool IsDistanceLess(engine::Vector2 first, engine::Vector2 second, float distance);
    static engine::Vector2 To2D(engine::Vector3 v) { return {v.x, v.y}; }
    static engine::Vector3 To3D(engine::Vector2 v) { return {v.x, v.y, 0}; }
    static engine::Vector3 To3D(engine::Vector2Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), 0};
    }
    static engine::Vector2 GetObjectCenter(const engine::SceneObject& object);
    static engine::Vector2 GetSpriteRenderCenter(const engine::SpriteRenderer& renderer);
    // Unsigned angle between two 2D vectors in degrees; 0 when either is zero.
    static float Angle(engine::Vector2 a, engine::Vector2 b);

    // ---- numbers and signs (float to int saturates) ----
    static bool IsSameSymbol(float a, float b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }
    static bool IsSameSymbol(int a, int b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }
    static int GetFloor(float fl);
    static int GetCeil(float fl);
    static int Round(float value);
    static engine::Vector2Int ToInt(engine::Vector2 v) { return {Round(v.x), Round(v.y)}; }
    static engine::Vector3Int ToInt(engine::Vector3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }
    static float GetAbs(float value) { return value < 0 ? -value : value; }
    static float GetAbs(int value) { return GetAbs(static_cast<float>(value)); }
    static bool IsInt(float value);
    static bool Incloud(int mask, int layer);
    // Saturating float to 32-bit int, toward zero.
    static int SaturateToInt(double v);

    // ---- scene objects, animation, audio and lists ----
    static std::vector<engine::SceneObject*> goList;
    static std::vector<engine::SceneObject*> GetAllChild(engine::SceneObject& parent);
    // Whether `child` lies below `parent`; a node is not its own child.
    static bool IsChildObject(const engine::Transform* parent, const engine::Transform* child);
    static bool IsInLayerMask(const engine::SceneObject& object, int mask);
    static float GetClipLength(const engine::Animator* animator, const std::string& animationName);
    static void SetAnimProgress(engine::Animator* animator, const std::string& name, float progress);
    // Calls `callback` once the clip's length has passed (real time when `realTime`), hosted on GM,
    // unless `owner` has died by then.
    static void WaitClicpLength(const engine::Trackable& owner, engine::Animator* animator,
                                const std::string& clip, std::function<void()> callback, bool realTime);
    static void Play(std::vector<AudioObject>& list);
    static engine::Collider2D* CopyCollider(engine::SceneObject& go, const engine::Collider2D* collider);
    template <class T>
    static T* GetOrCreatUIItem(std::vector<T*>& list, int index);
    template <class T>
    static T GetValueInRange(const std::vector<T>& arr, int index);
    template <class T>
    static bool Contains(const std::vector<T>& arr, const T& obj) {
        return std::find(arr.begin(), arr.end(), obj) != arr.end();
    }
    template <class K, class M>
    static void DicAdd(M& dic, const K& key, int value) {
        auto it = dic.find(key);
        if (it == dic.end())
            dic.emplace(key, value);
        else
            it->second += value;
    }
    template <class M, class K, class V>
    static void DicSet(M& dic, const K& key, const V& value) {
        dic.insert_or_assign(key, value);
    }
    template <class T>
    static void AddNullToIndex(std::vector<T>& list, int targetIndex) {
        while (static_cast<long long>(list.size()) <= targetIndex) list.emplace_back();
    }

    // ---- versions, paths and textures ----
    static std::string NumberToStringVersion(int version);
    // "a.b.c" to a x 1000000 + b x 1000 + c; missing parts count 0; 0 with an error for a bad part.
    static int StringToNumberVersion(const std::string& version);
    static std::string RelativePath(const std::string& absolutePath, const std::string& relativeTo);
    static std::shared_ptr<engine::Texture2D> ReSetTextureSize(const engine::Texture2D& texture, int width,
                                                               int height);

    static constexpr float kPi = 3.1415927f;

    // Sets both streams to a fixed state (tests).
    static void ResetRandom();

private:
    static void Load(bool bySeedStatic);
    static void Save(bool bySeedStatic);
};

template <class T>
T* Expand::GetOrCreatUIItem(std::vector<T*>& list, int index) {
    if (list.empty()) {
        engine::Log::Error("数组没有成员 无法创建");
        return nullptr;
    }
    if (index < 0) {
        engine::Log::Error("GetOrCreatUIItem: negative index " + std::to_string(index));
        return nullptr;
    }
    T* first = list.front();
    while (static_cast<long long>(list.size()) <= index) {
        engine::SceneObject& copy =
            first->scene().Instantiate(first->gameObject(), first->transform().Parent());
        list.push_back(copy.GetComponent<T>());
    }
    return list[static_cast<std::size_t>(index)];
}

template <class T>
T Expand::GetValueInRange(const std::vector<T>& arr, int index) {
    if (arr.empty()) {
        engine::Log::Error("GetValueInRange: the list is empty");
        return T{};
    }
    return arr[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(arr.size()) - 1))];
}

template <class T>
T Expand::GetRandomByWeight(const std::vector<T>& list, const std::vector<float>& weights,
                            bool bySeedStatic) {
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
