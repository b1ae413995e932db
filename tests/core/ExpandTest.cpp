/*
 * Exercises the static helpers of Expand, from random draws, time and JSON conversion to geometry,
 * version numbers, scene objects and animation waits. The tests run on CoreTest, which provides
 * the scene, the manager and the captured log that many of them read. The random streams are
 * static fields of Expand, so tests that need repeatable draws seed them first. The last test also
 * steps frames and switches the game state, because scaled waits stop during a pause while
 * real-time waits go on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/anim/Animator.h"
#include "game/core/Expand.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

using ExpandTest = coretest::CoreTest;

TEST_F(ExpandTest, SeededStreamsReproduceAndStayApart) {
    Expand::SetRandomSeed(42);
    std::vector<int> first;
    // The flag alternates so that both streams are drawn from. Equal lists after reseeding
    // therefore show that one SetRandomSeed call restarts both of them.
    for (int i = 0; i < 8; ++i) first.push_back(Expand::GetRandom(0, 1000, i % 2 == 0));
    Expand::SetRandomSeed(42);
    std::vector<int> again;
    for (int i = 0; i < 8; ++i) again.push_back(Expand::GetRandom(0, 1000, i % 2 == 0));
    EXPECT_EQ(first, again);

    Expand::SetRandomSeed(42);
    // A copy of the state is kept because the following calls may move just the other stream; any
    // draw from the static one would change it.
    const RandomState staticBefore = Expand::staticRandomState;
    Expand::SetRandomSeed2TrueRandom(7);
    EXPECT_EQ(Expand::staticRandomState, staticBefore);
    // Passing false draws from the stream kept in trueRandomState, so these five draws must leave
    // staticRandomState untouched.
    for (int i = 0; i < 5; ++i) Expand::GetRandom(0.0f, 1.0f, false);
    EXPECT_EQ(Expand::staticRandomState, staticBefore) << "drawing from one stream leaves the other";
    EXPECT_EQ(Random::state(), Expand::trueRandomState) << "the platform generator is left on the stream";
    // An empty integer range gives its lower bound, although the upper bound is otherwise
    // excluded.
    EXPECT_EQ(Expand::GetRandom(5, 5, false), 5);
    for (int i = 0; i < 200; ++i) {
        // The float range may reach both ends, while the integer range below stops short of its
        // upper end: -3 to 3 gives -3 up to 2.
        const float f = Expand::GetRandom(2.0f, 3.0f, false);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        const int n = Expand::GetRandom(-3, 3, true);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);
    }
}

TEST_F(ExpandTest, WeightedPicksFollowTheWeights) {
    // Seeding makes the draws the same on each run, so the tolerances below cannot fail now and
    // then by chance.
    Expand::SetRandomSeed(1234);
    int counts[3] = {0, 0, 0};
    const std::vector<ItemWeight> drops{{"a", 1}, {"never", 0}, {"c", 3}};
    for (int i = 0; i < 20000; ++i) {
        const ItemWeight w = Expand::GetRandom(drops, false);
        counts[w.id == "a" ? 0 : w.id == "never" ? 1 : 2]++;
    }
    EXPECT_EQ(counts[1], 0);
    // Weights 1 and 3 should share 20000 draws as about 5000 and 15000, a ratio of 3. A weight of
    // zero is not picked even once.
    EXPECT_NEAR(static_cast<double>(counts[2]) / counts[0], 3.0, 0.3);
    // tempList is static scratch space that still holds the weights of the last ItemWeight pick,
    // converted to float.
    EXPECT_EQ(Expand::tempList, (std::vector<float>{1, 0, 3}));
    int intCounts[2] = {0, 0};
    // GetRandomByWeight returns an index into the weights, not a weight, so it can be used
    // directly as a subscript here.
    for (int i = 0; i < 4000; ++i) intCounts[Expand::GetRandomByWeight(std::vector<int>{1, 1}, true)]++;
    EXPECT_NEAR(intCounts[0], 2000, 200);

    EXPECT_EQ(Expand::GetRandom(std::vector<ItemWeight>{}, false).id, "");
    EXPECT_EQ(Expand::GetRandom(std::vector<int>{}, false), 0);
    // Counted before GetRandomArray is called, so the two errors belong to the two empty GetRandom
    // calls above.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u) << "empty picks give none and say so";
    EXPECT_EQ(Expand::GetRandomArray(std::vector<int>{}, false), 0);
    EXPECT_EQ(Expand::GetRandom(std::vector<int>{9}, false), 9);
}

TEST_F(ExpandTest, TimeStampsUseTheLocalZone) {
    // POSIX zone strings count west of Greenwich as positive, so CST-8 is eight hours ahead of
    // UTC. tzset makes the C library take up the new value.
    setenv("TZ", "CST-8", 1);
    tzset();
    // 08:00:10 local time less the eight hours is ten seconds after the epoch, which checks the
    // offset in both directions.
    const DateTime local{1970, 1, 1, 8, 0, 10};
    EXPECT_EQ(Expand::ToTimeStamp(local), 10);
    EXPECT_EQ(Expand::ToTimestamp(10), local);
    EXPECT_EQ(Expand::ToTimeStamp(Expand::ToTimestamp(1'700'000'000)), 1'700'000'000);
    // The zone belongs to the whole process, so it has to be switched explicitly before the next
    // check, which expects UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Expand::ToTimeStamp(DateTime{2000, 3, 1, 0, 0, 0, 900}), 951868800) << "truncated";
    EXPECT_TRUE(Expand::IsSameDay({2024, 2, 29, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}));
    // Month and day agree here and the year alone differs, so a comparison without the year would
    // fail.
    EXPECT_FALSE(Expand::IsSameDay({2024, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}));
}

TEST_F(ExpandTest, TimeTextsAtTheirBoundaries) {
    struct Case {
        int seconds;
        const char *ms, *hms;
    };
    // The values sit on both sides of a minute and an hour. Parts are not padded, and the HMS form
    // ends in a colon. 3725 is 1 * 3600 + 2 * 60 + 5, giving 1:2:5: with hours, but 62:5 without
    // them because the minutes keep counting past 59.
    for (const Case& c : {Case{0, "0:0", "0:0:0:"}, Case{59, "0:59", "0:0:59:"}, Case{60, "1:0", "0:1:0:"},
                          Case{125, "2:5", "0:2:5:"}, Case{3599, "59:59", "0:59:59:"},
                          Case{3600, "60:0", "1:0:0:"}, Case{3725, "62:5", "1:2:5:"}}) {
        EXPECT_EQ(Expand::FormatSecondMS(c.seconds), c.ms) << c.seconds;
        EXPECT_EQ(Expand::FormatSecondHMS(c.seconds), c.hms) << c.seconds;
    }
    // GetTimeStr pads each part to two digits, and the flag adds the hours. Without hours the
    // minutes may need three digits: 6000 / 60 is 100.
    EXPECT_EQ(Expand::GetTimeStr(3725, true), "01:02:05");
    EXPECT_EQ(Expand::GetTimeStr(65, false), "01:05");
    EXPECT_EQ(Expand::GetTimeStr(0, true), "00:00:00");
    EXPECT_EQ(Expand::GetTimeStr(6000, false), "100:00");
}

TEST_F(ExpandTest, JsonNumbersAndMarkUp) {
    using J = JsonData;
    EXPECT_EQ(Expand::ToLong(J(7)), 7);
    EXPECT_EQ(Expand::ToLong(J("7")), 0);
    EXPECT_EQ(Expand::ToLong(J(5'000'000'000LL)), 5'000'000'000LL);
    EXPECT_EQ(Expand::ToLong(J(3e12)), INT32_MAX) << "a double goes through 32 bits, saturating";
    // The value does not fit in 32 bits and gives 0 here, unlike the large double above, which
    // saturates.
    EXPECT_EQ(Expand::ToInt(J(5'000'000'000LL)), 0) << "a long is not an int";
    // The fraction is cut off towards zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(Expand::ToInt(J(-2.9)), -2);
    EXPECT_EQ(Expand::ToInt(J(nullptr)), 0);
    EXPECT_EQ(Expand::ToFloat(J(true)), 0);
    EXPECT_EQ(Expand::ToDouble(J("2.5")), 2.5);
    // Text that is not a number gives 0 and also logs an error holding that text.
    EXPECT_EQ(Expand::ToDouble(J("abc")), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ToDouble ERRORabc"));
    // A missing third element is filled with 0.
    EXPECT_EQ(Expand::ToVector3(J::parse("[1, 2]")), (Vector3{1, 2, 0}));
    EXPECT_TRUE(Expand::IsVector(J::parse("[1.5, 2, 3]")));
    EXPECT_FALSE(Expand::IsVector(J::parse("[\"1\", 2, 3]")));
    EXPECT_EQ(Expand::ToJsonData(Vector2Int{1, 2}).dump(), "[1,2]");
    // Only x and y are written for a Vector3; the 9 in z is dropped, so a round trip loses it.
    EXPECT_EQ(Expand::ToJson(Vector3{1.5f, 2, 9}).dump(), "[1.5,2.0]");
    J out;
    EXPECT_TRUE(Expand::TryGetValue(J::parse(R"({"k": 3})"), "k", out));
    EXPECT_EQ(out, 3);
    // A failed lookup also overwrites the output: out held 3 from the call before and must now be
    // null.
    EXPECT_FALSE(Expand::TryGetValue(J::parse(R"({"k": 3})"), "z", out));
    EXPECT_TRUE(out.is_null());

    EXPECT_EQ(Expand::SetColor("hi", Color(0, 1, 1, 1)), "<color=#00FFFF>hi</color>");
    // Channels are clamped to 0..1 before conversion: 2 becomes FF, -1 becomes 00, and 0.5 * 255 =
    // 127.5 rounds up to 128, which is 80. Alpha does not appear in the tag.
    EXPECT_EQ(Expand::SetColor("hi", Color(2, -1, 0.5f, 0)), "<color=#FF0080>hi</color>");
    EXPECT_EQ(Expand::SetSize("x", 1.5f), "<size=1.5>x</size>");
    EXPECT_EQ(Expand::SetBlod("x"), "<b>x</b>");
    // Every channel comes out doubled, alpha included.
    EXPECT_EQ(Expand::AddLight(Color(0.25f, 0.5f, 0.1f, 0.5f), 1), Color(0.5f, 1, 0.2f, 1));
}

TEST_F(ExpandTest, NumbersGeometryVersionsAndPaths) {
    // Halves round away from zero, so 2.5 and -2.5 move in opposite directions. Values beyond the
    // int range saturate.
    EXPECT_EQ(Expand::Round(2.5f), 3);
    EXPECT_EQ(Expand::Round(-2.5f), -3);
    EXPECT_EQ(Expand::Round(1e20f), INT32_MAX);
    EXPECT_EQ(Expand::GetFloor(-0.5f), -1);
    EXPECT_EQ(Expand::GetCeil(0.1f), 1);
    // 35 is 32 + 3 and matches a mask with bit 3 set, so the bit number wraps at 32.
    EXPECT_TRUE(Expand::Incloud(1 << 3, 35));
    // Zero does not share a sign with a positive number.
    EXPECT_FALSE(Expand::IsSameSymbol(0, 1));
    // A full turn is added or taken away to reach the range: 190 - 360 = -170 and -190 + 360 =
    // 170.
    EXPECT_EQ(Expand::GetAngleIn180(190), -170);
    EXPECT_EQ(Expand::GetAngleIn180(-190), 170);
    // Positive angles turn clockwise here, taking up (0, 1) to right (1, 0). GetAngleWithSymbol
    // below has the opposite sense: from right to up it gives +90. Negate the angle when passing
    // one to the other.
    const Vector2 turned = Expand::RotateByAngle(Vector2{0, 1}, 90);
    EXPECT_NEAR(turned.x, 1, 1e-6);
    EXPECT_NEAR(turned.y, 0, 1e-6);
    EXPECT_NEAR(Expand::GetAngleWithSymbol({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(Expand::GetAngleWithSymbol({1, 0}, {0, -1}), -90, 1e-4);
    // An axis this short has no usable direction, so the projection is the zero vector.
    EXPECT_EQ(Expand::GetProjection(Vector3{1, 1, 0}, Vector3{0.000001f, 0, 0}), Vector2{});
    EXPECT_NEAR(Expand::GetProjectionValue(Vector3{3, 4, 0}, Vector3{1, 0, 0}), 3, 1e-5);
    EXPECT_TRUE(Expand::IsDistanceLess({0, 0}, {1, 1}, 1.5f));

    // Each part takes three decimal digits: 1 * 1000000 + 2 * 1000 + 3 = 1002003. Missing trailing
    // parts count as 0, and a part that is not a number makes the whole result 0.
    EXPECT_EQ(Expand::NumberToStringVersion(1002003), "1.2.3");
    EXPECT_EQ(Expand::StringToNumberVersion("1.2.3"), 1002003);
    EXPECT_EQ(Expand::StringToNumberVersion("4.5"), 4005000);
    EXPECT_EQ(Expand::StringToNumberVersion("9999.0.0"), INT32_MAX) << "64-bit, then saturated";
    EXPECT_EQ(Expand::StringToNumberVersion("1.x.3"), 0);
    // Backslashes are turned into forward slashes, so the differently written root still matches.
    // The result has no leading slash, even with an empty root.
    EXPECT_EQ(Expand::RelativePath("C:\\game\\Assets\\a.png", "C:/game/"), "Assets/a.png");
    EXPECT_EQ(Expand::RelativePath("/a/b", ""), "a/b");

    // An index outside the list is moved to the nearest end, so -2 reads the first element and 7
    // the last.
    EXPECT_EQ(Expand::GetValueInRange(std::vector<int>{1, 2, 3}, -2), 1);
    EXPECT_EQ(Expand::GetValueInRange(std::vector<int>{1, 2, 3}, 7), 3);
    std::map<std::string, int> dic;
    Expand::DicAdd(dic, std::string("a"), 2);
    // DicAdd sums into an existing entry, 2 + 3 = 5, while DicSet replaces it.
    Expand::DicAdd(dic, std::string("a"), 3);
    EXPECT_EQ(dic["a"], 5);
    Expand::DicSet(dic, std::string("a"), 1);
    EXPECT_EQ(dic["a"], 1);
    std::vector<int> list;
    // The list grows until index 2 exists, so an empty one gets three default values.
    Expand::AddNullToIndex(list, 2);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(Expand::Contains(list, 0));
}

TEST_F(ExpandTest, SceneObjectHelpers) {
    SceneObject& root = scene().CreateObject("Root");
    SceneObject& child = scene().CreateObject("Child", &root.transform());
    SceneObject& grand = scene().CreateObject("Grand", &child.transform());
    SceneObject& second = scene().CreateObject("Second", &root.transform());
    // An object is not its own child, yet GetAllChild puts the starting object first and then goes
    // depth first, so Grand comes before Second.
    EXPECT_FALSE(Expand::IsChildObject(&root.transform(), &root.transform()));
    EXPECT_TRUE(Expand::IsChildObject(&root.transform(), &grand.transform()));
    EXPECT_FALSE(Expand::IsChildObject(&grand.transform(), &root.transform()));
    EXPECT_EQ(Expand::GetAllChild(root), (std::vector<SceneObject*>{&root, &child, &grand, &second}));

    grand.SetLayer(31);
    // Bit 31 is the sign bit of an int, which makes this mask negative. The test must therefore
    // compare bits and not check for a result above zero.
    EXPECT_TRUE(Expand::IsInLayerMask(grand, static_cast<int>(1u << 31))) << "layer 31 counts";
    EXPECT_FALSE(Expand::IsInLayerMask(grand, 1));

    auto& item = child.AddComponent<BoxCollider2D>();
    std::vector<BoxCollider2D*> items{&item};
    // Asking for index 3 clones the first item until the list has four, and the clones are placed
    // under the first item's parent.
    BoxCollider2D* fourth = Expand::GetOrCreatUIItem(items, 3);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(fourth, items[3]);
    for (auto* i : items) EXPECT_EQ(i->transform().Parent(), &root.transform());
    std::vector<BoxCollider2D*> none;
    // With no first item to copy, nothing can be made: the result is null and an error is logged.
    EXPECT_EQ(Expand::GetOrCreatUIItem(none, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "数组没有成员 无法创建"));

    item.size = {2, 3};
    item.offset = {1, 1};
    item.isTrigger = true;
    // CopyCollider returns a base pointer, so the cast also checks that the copy has the same
    // concrete type as the source.
    auto* copy = dynamic_cast<BoxCollider2D*>(Expand::CopyCollider(second, &item));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size, (Vector2{2, 3}));
    EXPECT_EQ(copy->offset, (Vector2{1, 1}));
    EXPECT_TRUE(copy->isTrigger);
    EXPECT_EQ(Expand::CopyCollider(second, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "未实现的碰撞类型"));
}

TEST_F(ExpandTest, TurnsAndCentresOfSceneObjects) {
    SceneObject& o = scene().CreateObject("Arrow");
    Transform& t = o.transform();
    // The object's right axis is turned towards the direction. (0, 1) lies at 90 degrees, so a
    // factor of 0.5 from 0 stops at 45 and a factor of 1 arrives.
    Expand::LerpLook2D(t, {0, 1}, 0.5f);
    EXPECT_NEAR(t.eulerAngles().z, 45, 1e-3);
    Expand::LerpLook2D(t, {0, 1}, 1);
    EXPECT_NEAR(t.eulerAngles().z, 90, 1e-3);
    t.SetEulerAngles({0, 0, 350});
    // The direction is 0.1745329 radians, or 10 degrees. From 350 that is 20 degrees forward
    // through zero, not 340 back.
    Expand::LerpLook2D(t, {std::cos(0.1745329f), std::sin(0.1745329f)}, 1);
    EXPECT_NEAR(t.eulerAngles().z, 10, 1e-2) << "the short way round";
    // SetUp aims the up axis instead. (1, 1) lies 45 degrees clockwise of up, which reads as 315.
    // A zero direction resets the turn.
    Expand::SetUp(t, {1, 1, 0});
    EXPECT_NEAR(t.eulerAngles().z, 315, 1e-3);
    Expand::SetUp(t, {0, 0, 0});
    EXPECT_NEAR(std::fmod(t.eulerAngles().z, 360.0f), 0, 1e-3);

    SceneObject& origin = scene().CreateObject("Origin");
    origin.transform().SetPosition({1, 0, 0});
    origin.transform().SetEulerAngles({0, 90, 0});
    // The world offset is (0, 0, 2). With a yaw of 90 degrees the origin's right axis points along
    // -z, so the offset is -2 on local x and 0 on local z.
    const Vector3 rel = Expand::GetRelativePosition(origin.transform(), {1, 0, 2});
    EXPECT_NEAR(rel.x, -2, 1e-5);
    EXPECT_NEAR(rel.z, 0, 1e-5);
    const Vector3 turned = Expand::VectorRotate({0, 0, 1}, 90, {0, 1, 0});
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(Expand::GetRandomOnCircle(false).Magnitude(), 1, 1e-5);

    SceneObject& sprite = scene().CreateObject("Sprite");
    sprite.transform().SetPosition({2, 3, 0});
    sprite.transform().SetLocalScale({2, 2, 1});
    auto image = std::make_shared<Sprite>();
    // With the scale of 2 the image covers 2 by 1 world units. Its pivot is the lower left corner
    // at (2, 3), so the centre lies half of that further on, at (3, 3.5).
    image->size = {100, 50};
    image->pivot = {0, 0};
    sprite.AddComponent<SpriteRenderer>().sprite = image;
    SceneObject& hiddenChild = scene().CreateObject("Hidden", &sprite.transform());
    hiddenChild.AddComponent<SpriteRenderer>().sprite = image;
    hiddenChild.SetActive(false);
    EXPECT_EQ(Expand::GetObjectCenter(sprite), (Vector2{3, 3.5f})) << "inactive children do not count";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "x0.5"));
    // Without a sprite the result is the zero vector and not the object's position, which is (1,
    // 0, 0).
    EXPECT_EQ(Expand::GetObjectCenter(origin), Vector2{});
}

TEST_F(ExpandTest, ClipLengthsAndTheirWaits) {
    SceneObject& o = scene().CreateObject("Actor");
    auto& animator = o.AddComponent<Animator>();
    EXPECT_EQ(Expand::GetClipLength(&animator, "Attack"), 0) << "no controller";
    animator.runtimeAnimatorController = std::make_shared<AnimatorController>();
    // Two clips share a name on purpose: the first match, 0.5, must win.
    animator.runtimeAnimatorController->animationClips = {{"Idle", 1}, {"Attack", 0.5f}, {"Attack", 2}};
    EXPECT_EQ(Expand::GetClipLength(&animator, "Attack"), 0.5f);
    EXPECT_EQ(Expand::GetClipLength(&animator, "Run"), 0);
    EXPECT_EQ(Expand::GetClipLength(nullptr, "Idle"), 0);
    // Progress is clamped to 1, so 3 shows the end of the clip.
    Expand::SetAnimProgress(&animator, "Idle", 3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1);

    int scaled = 0, real = 0;
    // The last argument chooses real time. This wait uses scaled time and must stand still during
    // the pause.
    Expand::WaitClicpLength(
        *this, &animator, "Attack", [&] { ++scaled; }, false);
    Expand::WaitClicpLength(
        *this, &animator, "Attack", [&] { ++real; }, true);
    // This owner is destroyed before its wait ends, so its callback must not run; otherwise real
    // would reach 2.
    auto gone = std::make_unique<Trackable>();
    Expand::WaitClicpLength(
        *gone, &animator, "Attack", [&] { ++real; }, true);
    gone.reset();
    gm->ChangeGameState(GameState::Pause);
    // Frames last 1/64 s, so 33 of them pass the 0.5 s clip length with one to spare.
    Frames(33);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    gm->ChangeGameState(GameState::Gaming);
    Frames(33);
    EXPECT_EQ(scaled, 1);
}

}  // namespace
