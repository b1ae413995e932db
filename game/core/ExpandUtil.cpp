/*
 * Converts JSON values, colours, vectors, versions and paths, and works on scene nodes, animators
 * and colliders. IsInt32 decides which JSON numbers count as ints for ToInt, ToFloat and IsVector,
 * and the vector readers build on the first two. SaturateToInt is the common way from floating
 * point to int. The unsigned Angle underlies SetUp, GetAngleWithSymbol and the projections, which
 * add sign or length themselves. Shared state is limited to the colour format and goList, which
 * GetAllChild overwrites. WaitClicpLength leaves its waiting to a routine on GM::ins.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/util/Format.h"
#include "game/core/AudioObject.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {

std::string Expand::setColorFormat = "<color=#{0}>{1}</color>";

// Channels are clamped to 0..1 and rounded to 0..255, so each fits two hex digits and the buffer
// holds six plus the terminator. Red 1, green 0.5, blue 0 gives FF8000, as 127.5 rounds up to 128.
std::string Expand::SetColor(const std::string& text, engine::Color color) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return engine::Format(setColorFormat, {std::string(hex), text});
}

// The string goes in unchanged behind the "#" of setColorFormat, so it is passed without one.
std::string Expand::SetColor(const std::string& text, const std::string& colorStr) {
    return engine::Format(setColorFormat, {colorStr, text});
}

}  // namespace game

namespace game {

std::vector<engine::SceneObject*> Expand::goList;

// ---- JSON values ----

namespace {
bool IsInt32(const JsonData& d) {
    // Unsigned values must be tested first: is_number_integer is true for them too, and reading
    // one above the signed 64-bit range as int64 would wrap it to a negative number that could
    // pass the range test.
    if (d.is_number_unsigned()) return d.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    if (d.is_number_integer()) {
        const auto v = d.get<std::int64_t>();
        return v >= INT32_MIN && v <= INT32_MAX;
    }
    return false;
}
}  // namespace

// The bounds are tested before the cast because casting an out-of-range double to int is
// undefined. NaN becomes 0; 2.9 becomes 2 and -2.9 becomes -2.
int Expand::SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

int Expand::ToInt(const JsonData& data) {
    if (IsInt32(data)) return static_cast<int>(data.get<std::int64_t>());
    if (data.is_number_float()) return SaturateToInt(data.get<double>());
    return 0;
}

std::int64_t Expand::ToLong(const JsonData& data) {
    if (data.is_number_unsigned()) {
        const auto u = data.get<std::uint64_t>();
        // Caps unsigned values that do not fit, which would otherwise turn negative.
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (data.is_number_integer()) return data.get<std::int64_t>();
    if (data.is_number_float()) return SaturateToInt(data.get<double>());
    return 0;
}

// Follows the same integer rule as ToInt: an integer outside 32 bits gives 0, while a number
// stored as floating point is converted whatever its size.
float Expand::ToFloat(const JsonData& data) {
    if (IsInt32(data)) return static_cast<float>(data.get<std::int64_t>());
    if (data.is_number_float()) return static_cast<float>(data.get<double>());
    return 0;
}

// Null is 0 without an error, and numbers skip the text step. Booleans, arrays and objects are
// parsed from their dumped text, so true ends in the error branch.
double Expand::ToDouble(const JsonData& data) {
    if (data.is_null()) return 0;
    if (data.is_number()) return data.get<double>();
    const std::string text = data.is_string() ? data.get<std::string>() : data.dump();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // The whole text must be consumed: "12" passes and "12px" does not. Leading blanks are
    // accepted because strtod skips them.
    if (text.empty() || end == begin || *end != '\0') {
        engine::Log::Error("ToDouble ERROR" + text);
        return 0;
    }
    return v;
}

// Anything but an array of at least two elements gives the zero vector. Further elements are
// ignored, and one that is not a number counts as 0 through ToFloat.
engine::Vector2 Expand::ToVector2(const JsonData& data) {
    if (!data.is_array() || data.size() < 2) return {};
    return {ToFloat(data[0]), ToFloat(data[1])};
}

engine::Vector3 Expand::ToVector3(const JsonData& data) {
    if (!data.is_array() || data.size() < 2) return {};
    // The third element is optional; z is 0 for a pair.
    return {ToFloat(data[0]), ToFloat(data[1]), data.size() == 2 ? 0.0f : ToFloat(data[2])};
}

engine::Vector2Int Expand::ToVector2Int(const JsonData& data) {
    if (!data.is_array() || data.size() < 2) return {};
    return {ToInt(data[0]), ToInt(data[1])};
}

// Looks at the type of the first element alone.
bool Expand::IsVector(const JsonData& data) {
    return data.is_array() && data.size() >= 3 && (data[0].is_number_float() || IsInt32(data[0]));
}

JsonData Expand::ToJsonData(engine::Vector2Int v) {
    return JsonData::array({v.x, v.y});
}

JsonData Expand::ToJson(engine::Vector2 v) {
    return JsonData::array({static_cast<double>(v.x), static_cast<double>(v.y)});
}

// The output is always written: a miss, or data that is not an object, sets it to null. A key that
// holds null still returns true, so the result tells the two apart.
bool Expand::TryGetValue(const JsonData& data, const std::string& key, JsonData& value) {
    if (data.is_object()) {
        if (auto it = data.find(key); it != data.end()) {
            value = *it;
            return true;
        }
    }
    value = nullptr;
    return false;
}

// ---- mark-up ----

std::string Expand::SetSize(const std::string& org, float size) {
    return engine::Format("<size={0}>{1}</size>", {size, org});
}

std::string Expand::SetBlod(const std::string& org) {
    return engine::Format("<b>{0}</b>", {org});
}

// The value counts doublings: 1 doubles all four channels, -1 halves them, 0 changes nothing.
// Results are not clamped and may exceed 1.
engine::Color Expand::AddLight(engine::Color c, float value) {
    const float f = std::pow(2.0f, value);
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}

// ---- geometry ----

engine::Vector2 Expand::RotateByAngle(engine::Vector2 ori, float angle) {
    const float a = angle * kPi / 180;
    // A positive angle turns clockwise: (0, 1) by 90 gives (1, 0).
    return {ori.x * std::cos(a) + ori.y * std::sin(a), ori.y * std::cos(a) - ori.x * std::sin(a)};
}

engine::Vector3 Expand::VectorRotate(engine::Vector3 ori, float angle, engine::Vector3 axe) {
    return engine::Quaternion::AngleAxis(angle, axe) * ori;
}

float Expand::Angle(engine::Vector2 a, engine::Vector2 b) {
    const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN.
    const float cosine = std::clamp(engine::Vector2::Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * 180 / kPi;
}

// Turns the node about z so that its up axis follows the x and y of the given vector, keeping the
// other two Euler angles. Positive z turns counterclockwise, hence the minus when the vector leans
// right: (1, 0) gives -90.
void Expand::SetUp(engine::Transform& transform, engine::Vector3 up) {
    const engine::Vector3 e = transform.eulerAngles();
    float z = Angle({0, 1}, {up.x, up.y});
    if (up.x > 0) z = -z;
    transform.SetEulerAngles({e.x, e.y, z});
}

// The sign comes from the cross product: positive when the second vector lies counterclockwise of
// the first, the opposite sense to RotateByAngle. From (1, 0) to (0, 1) is +90. A cross product of
// zero takes the minus branch, so exactly opposite vectors give -180.
float Expand::GetAngleWithSymbol(engine::Vector2 v1, engine::Vector2 v2) {
    const float a = Angle(v1, v2);
    return v1.x * v2.y - v1.y * v2.x > 0 ? a : -a;
}

float Expand::GetAngleIn180(float n) {
    // fmod keeps the sign of n and leaves less than one full turn, so a single correction is
    // enough: 270 becomes -90. Both 180 and -180 stay as they are.
    float r = std::fmod(n, 360.0f);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    return r;
}

// Scales the target's direction by the length of org times the cosine of their angle: (3, 4) onto
// (10, 0) has length 5 and cosine 0.6, giving (3, 0). A near-zero target has no direction and
// returns zero before the division.
engine::Vector2 Expand::GetProjection(engine::Vector3 org, engine::Vector3 target) {
    const float len = target.Magnitude();
    if (len <= 0.00001f) return {};
    const float t = Angle(To2D(org), To2D(target)) * kPi / 180;
    const engine::Vector3 p = target / len * (org.Magnitude() * std::cos(t));
    return {p.x, p.y};
}

// The signed length of that projection; it is negative when the vectors point more than 90 degrees
// apart.
float Expand::GetProjectionValue(engine::Vector3 org, engine::Vector3 target) {
    const float t = Angle(To2D(org), To2D(target)) * kPi / 180;
    return org.Magnitude() * std::cos(t);
}

// Measures the offset along the origin's three axes. They are normalized first, so the results
// stay in world units whatever length the axes have; an axis too short to normalize contributes 0.
engine::Vector3 Expand::GetRelativePosition(const engine::Transform& origin, engine::Vector3 position) {
    const engine::Vector3 d = position - origin.position();
    auto axis = [](engine::Vector3 v) {
        return v.Magnitude() > 0.00001f ? v.Normalized() : engine::Vector3{};
    };
    using V = engine::Vector3;
    return {V::Dot(d, axis(origin.right())), V::Dot(d, axis(origin.up())), V::Dot(d, axis(origin.forward()))};
}

// Turns the node about z by the fraction t of the angle that remains until its x axis points along
// dir. The difference is folded to the shorter way round: from 350 to 10 it is -340, then +20, so
// t = 0.5 turns by 10. Clamping t prevents overshoot.
void Expand::LerpLook2D(engine::Transform& transform, engine::Vector2 dir, float t) {
    float target = std::atan2(dir.y, dir.x) * 180 / kPi;
    if (target < 0) target += 360;
    const float current = transform.eulerAngles().z;
    float diff = std::fmod(target - current, 360.0f);
    if (diff > 180)
        diff -= 360;
    else if (diff < -180)
        diff += 360;
    transform.Rotate({0, 0, std::clamp(t, 0.0f, 1.0f) * diff});
}

bool Expand::IsDistanceLess(engine::Vector2 first, engine::Vector2 second, float distance) {
    // Comparing squares saves the root. The test is strict, so points exactly at the distance do
    // not count.
    return (first - second).SqrMagnitude() < distance * distance;
}

// The offset from pivot to centre is half the drawn size minus the pivot converted from pixels to
// units, then scaled and added to the position. With size (1, 1), pivot (50, 0) at 100 pixels per
// unit and scale 2, a node at (3, 0) gives (3, 1). Rotation does not enter. Without a sprite the
// pivot counts as 0.
engine::Vector2 Expand::GetSpriteRenderCenter(const engine::SpriteRenderer& renderer) {
    const engine::Vector2 size = renderer.DrawnSize();
    const auto* sprite = renderer.sprite.get();
    const float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
    const float ox = size.x * 0.5f - (sprite ? sprite->pivot.x : 0) / ppu;
    const float oy = size.y * 0.5f - (sprite ? sprite->pivot.y : 0) / ppu;
    engine::Log::Info(engine::Format("x{0}", {ox}));
    engine::Log::Info(engine::Format("y{0}", {oy}));
    const engine::Transform& t = renderer.transform();
    const engine::Vector3 scale = t.lossyScale();
    const engine::Vector3 pos = t.position();
    return {ox * scale.x + pos.x, oy * scale.y + pos.y};
}

// Averages the sprite centres, so a small sprite pulls as strongly as a large one. Without sprites
// the result is (0, 0), not the object's position.
engine::Vector2 Expand::GetObjectCenter(const engine::SceneObject& object) {
    const auto renderers = object.GetComponentsInChildren<engine::SpriteRenderer>(false);
    if (renderers.empty()) return {};
    engine::Vector2 sum;
    for (const auto* r : renderers) sum += GetSpriteRenderCenter(*r);
    return sum / static_cast<float>(renderers.size());
}

// ---- numbers ----

int Expand::GetFloor(float fl) {
    return SaturateToInt(std::floor(fl));
}
int Expand::GetCeil(float fl) {
    return SaturateToInt(std::ceil(fl));
}
int Expand::Round(float value) {
    // Rounds halves away from zero: 2.5 to 3, -2.5 to -3. The sum is done in double because in
    // float the largest value below 0.5 plus 0.5 would round up to 1.
    return SaturateToInt(value > 0 ? static_cast<double>(value) + 0.5 : static_cast<double>(value) - 0.5);
}
bool Expand::IsInt(float value) {
    return std::fabs(value - std::trunc(value)) < 0.00001f;
}
bool Expand::Incloud(int mask, int layer) {
    // Wraps the layer into 0..31, since shifting by a negative count or by 32 and more is
    // undefined: -1 becomes 31 and 33 becomes 1.
    const int bit = ((layer % 32) + 32) % 32;
    return (static_cast<std::uint32_t>(mask) >> bit & 1u) != 0;
}

// ---- scene objects ----

namespace {
// Depth first, each node before its children. A child that is no longer alive is skipped together
// with everything below it.
void Collect(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().Children())
        if (child->gameObject().IsAlive()) Collect(child->gameObject(), out);
}
}  // namespace

// The parent itself is the first entry. The caller gets its own copy of the list, so the next
// call, which replaces goList, does not change it; the pointers are valid only while the objects
// exist.
std::vector<engine::SceneObject*> Expand::GetAllChild(engine::SceneObject& parent) {
    goList = {};
    Collect(parent, goList);
    return goList;
}

// Climbs from the child's parent to the root, so the cost depends on depth and not on the number
// of children. A null on either side gives false.
bool Expand::IsChildObject(const engine::Transform* parent, const engine::Transform* child) {
    if (!parent || !child) return false;
    for (const engine::Transform* t = child->Parent(); t; t = t->Parent())
        if (t == parent) return true;
    return false;
}

bool Expand::IsInLayerMask(const engine::SceneObject& object, int mask) {
    const int layer = object.layer();
    // A layer outside 0..31 belongs to no mask here, whereas Incloud wraps it. The check also
    // keeps the shift defined.
    if (layer < 0 || layer > 31) return false;
    // Unsigned, so that layer 31 counts too.
    return ((1u << layer) & static_cast<std::uint32_t>(mask)) != 0;
}

// The first clip with the name decides. A missing animator or controller, an empty name and an
// unknown clip all give 0, which WaitClicpLength takes as a wait of zero seconds.
float Expand::GetClipLength(const engine::Animator* animator, const std::string& animationName) {
    if (!animator || animationName.empty() || !animator->runtimeAnimatorController) return 0;
    for (const auto& clip : animator->runtimeAnimatorController->animationClips)
        if (clip.name == animationName) return clip.length;
    return 0;
}

void Expand::SetAnimProgress(engine::Animator* animator, const std::string& name, float progress) {
    if (animator) animator->Play(name, 0, std::min(progress, 1.0f));
}

namespace {
// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle once it is suspended.
engine::Routine WaitThen(float seconds, bool realTime, engine::OwnedFn<void()> callback) {
    if (realTime)
        co_await engine::WaitForSecondsRealtime{seconds};
    else
        co_await engine::WaitForSeconds{seconds};
    callback();
}
}  // namespace

void Expand::WaitClicpLength(const engine::Trackable& owner, engine::Animator* animator,
                             const std::string& clip, std::function<void()> callback, bool realTime) {
    const float length = GetClipLength(animator, clip);
    // The length was read above, so a later change of controller does not alter the wait. Without
    // a GM no routine starts and the callback is never called.
    if (GM* gm = GM::ins) gm->StartRoutine(WaitThen(length, realTime, {owner, std::move(callback)}));
}

void Expand::Play(std::vector<AudioObject>& list) {
    for (AudioObject& o : list) o.Play();
}

// Adds a collider of the same kind to the object, each branch carrying over the shape fields it
// names. A null source matches no cast and ends in the error branch like an unknown kind.
engine::Collider2D* Expand::CopyCollider(engine::SceneObject& go, const engine::Collider2D* collider) {
    engine::Collider2D* made = nullptr;
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(collider)) {
        auto& c = go.AddComponent<engine::BoxCollider2D>();
        c.size = box->size;
        made = &c;
    } else if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(collider)) {
        auto& c = go.AddComponent<engine::CircleCollider2D>();
        c.radius = circle->radius;
        made = &c;
    } else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider2D*>(collider)) {
        auto& c = go.AddComponent<engine::CapsuleCollider2D>();
        c.size = capsule->size;
        c.direction = capsule->direction;
        made = &c;
    } else if (auto* edge = dynamic_cast<const engine::EdgeCollider2D*>(collider)) {
        auto& c = go.AddComponent<engine::EdgeCollider2D>();
        c.edgeRadius = edge->edgeRadius;
        made = &c;
    } else {
        engine::Log::Error("未实现的碰撞类型");
        return nullptr;
    }
    // These two fields are common to all kinds, and every branch that reaches this point has set
    // the pointer.
    made->offset = collider->offset;
    made->isTrigger = collider->isTrigger;
    return made;
}

// ---- versions, paths and textures ----

std::string Expand::NumberToStringVersion(int version) {
    return std::to_string(version / 1000000) + "." + std::to_string(version % 1000000 / 1000) + "." +
           std::to_string(version % 1000);
}

int Expand::StringToNumberVersion(const std::string& version) {
    std::int64_t parts[3] = {0, 0, 0};
    std::size_t start = 0;
    // Reads at most three parts, so "1.2" gives 1002000 and anything after a third dot is ignored.
    for (int i = 0; i < 3 && start <= version.size(); ++i) {
        const std::size_t dot = version.find('.', start);
        const std::string part =
            version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // A part must be a complete number: an empty one, as in "1." or an empty string, and one
        // with trailing letters both reject the whole version.
        if (part.empty() || ec != std::errc{} || p != part.data() + part.size()) {
            engine::Log::Error("StringToNumberVersion: \"" + version + "\" is not a version a.b.c");
            return 0;
        }
        parts[i] = v;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Large versions saturate instead of wrapping: "3000.0.0" gives 2147483647.
    return SaturateToInt(static_cast<double>(parts[0] * 1000000 + parts[1] * 1000 + parts[2]));
}

// Both paths are brought to forward slashes first so that they can match; the comparison is case
// sensitive. Each occurrence of the base is cut out, then one leading slash: "C:\game\res\a.png"
// with base "C:/game" gives "res/a.png".
std::string Expand::RelativePath(const std::string& absolutePath, const std::string& relativeTo) {
    std::string path = absolutePath, base = relativeTo;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::replace(base.begin(), base.end(), '\\', '/');
    // An empty base would be found at every position and erase nothing, so the loop would never
    // end.
    if (!base.empty()) {
        std::size_t pos = 0;
        while ((pos = path.find(base, pos)) != std::string::npos) path.erase(pos, base.size());
    }
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path;
}

std::shared_ptr<engine::Texture2D> Expand::ReSetTextureSize(const engine::Texture2D& texture, int width,
                                                            int height) {
    return texture.ScaledCopy(width, height);
}

}  // namespace game
