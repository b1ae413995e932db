/*
 * Checks the state that render components keep, read back through their public calls rather than
 * from any picture. Each test loads a scene or builds a prototype, changes components on its
 * objects, and compares values, counts or copies. Copying recurs: settings go with a copied
 * object, a material becomes the copy's own, and play state starts afresh. The particle and camera
 * tests also depend on order, since activation, deactivation and elapsed frames change what the
 * next read returns.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/render/BarImage.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/CameraRig.h"
#include "engine/render/DamageNumber.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class RenderTest : public EngineTest {};

TEST_F(RenderTest, WeightsAndFillsStayWithinZeroAndOne) {
    Scene& s = LoadScene();
    auto& volume = s.CreateObject("Volume").AddComponent<PostProcessVolume>();
    auto& bar = s.CreateObject("Bar").AddComponent<BarImage>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison, so an ordinary clamp would let it through; here it must
    // become 0. It follows 1.5, which leaves 1 stored, so a setter that merely ignored NaN would
    // fail as well.
    for (auto [in, out] :
         {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {nan, 0.0f}, {inf, 1.0f}, {1.0f, 1.0f}}) {
        volume.SetWeight(in);
        bar.SetFillAmount(in);
        EXPECT_EQ(volume.weight(), out) << in;
        EXPECT_EQ(bar.fillAmount(), out) << in;
    }
}

TEST_F(RenderTest, LightsAndVolumesCopyWithTheirObject) {
    Scene& s = LoadScene();
    SceneObject& sun = s.CreateObject("Sun");
    auto& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 8;
    sun.AddComponent<PostProcessVolume>().SetWeight(0.5f);

    SceneObject& copy = s.Instantiate(sun);
    ASSERT_NE(copy.GetComponent<Light>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Light>()->intensity, 8.0f);
    EXPECT_EQ(copy.GetComponent<Light>()->type, LightType::Directional);
    EXPECT_EQ(copy.GetComponent<PostProcessVolume>()->weight(), 0.5f);
}

TEST_F(RenderTest, EachRendererWritesItsOwnMaterial) {
    Scene& s = LoadScene();
    auto shared = std::make_shared<Material>("Shader Graphs/CommonShader");
    shared->SetFloat("_Hide", 1);
    SceneObject& body = s.CreateObject("Body");
    auto& a = body.AddComponent<MeshRenderer>();
    auto& b = s.CreateObject("Arm", &body.transform()).AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // The first material() call gives the renderer its own copy of the shared material, and later
    // calls return that same one. These writes come before b asks for its material, so b would see
    // them if they had reached the shared one.
    a.material().SetFloat("_BeHit", 0.8f);
    a.material().SetFloat("_Hide", 0);
    EXPECT_EQ(a.material().shaderName, "Shader Graphs/CommonShader");
    EXPECT_EQ(a.ShownMaterial()->GetFloat("_BeHit"), 0.8f);
    EXPECT_EQ(b.material().GetFloat("_Hide"), 1) << "starts from the shared values";
    // Reading a property that was never set gives 0 and must not create it, which HasProperty
    // checks next.
    EXPECT_EQ(b.material().GetFloat("_BeHit"), 0) << "never set";
    EXPECT_FALSE(b.material().HasProperty("_BeHit"));
    EXPECT_EQ(shared->GetFloat("_Hide"), 1) << "the shared material is not written";

    // A copy keeps what its original shows, in a material of its own.
    SceneObject& copy = s.Instantiate(body);
    auto& copied = *copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(copied.material().GetFloat("_BeHit"), 0.8f);
    copied.material().SetFloat("_BeHit", 2);
    EXPECT_EQ(a.material().GetFloat("_BeHit"), 0.8f);
    EXPECT_EQ(body.GetComponentsInChildren<MeshRenderer>().size(), 2u);

    a.SetSharedMaterial(std::make_shared<Material>("Unlit"));
    EXPECT_FALSE(a.HasOwnMaterial()) << "a new shared material replaces the own one";
    EXPECT_EQ(a.material().shaderName, "Unlit");
    auto& bare = s.CreateObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.ShownMaterial(), nullptr);
    bare.material().SetFloat("_BeHit", 1);
    EXPECT_EQ(bare.ShownMaterial()->GetFloat("_BeHit"), 1);
}

TEST_F(RenderTest, ParticleSystemsPlayWhileActive) {
    // The scene is built in a callback so that playOnAwake is switched off before the object
    // becomes active; set afterwards, it would come too late to keep the system still.
    Scene& s = LoadScene([](Scene& built) {
        SceneObject& effect = built.CreateObject("Effect");
        effect.AddComponent<ParticleSystem>().playOnAwake = false;
        built.CreateObject("Sparks", &effect.transform()).AddComponent<ParticleSystem>();
    });
    SceneObject& effect = *s.Find("Effect");
    auto& root = *effect.GetComponent<ParticleSystem>();
    auto& child = *s.Find("Sparks")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying()) << "plays on activation";

    root.Play();
    // Play() takes the children along, Play(false) does not, and both count even when the system
    // is already playing: 2 for the root, and for the child 1 on activation plus 1.
    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_EQ(root.playCount(), 2);
    EXPECT_EQ(child.playCount(), 2) << "once on activation, once with its parent";
    root.Stop(false);
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    root.Stop();
    EXPECT_FALSE(child.isPlaying());

    root.Play();
    effect.SetActive(false);
    EXPECT_FALSE(root.isPlaying()) << "deactivation stops";
    root.Play();
    EXPECT_FALSE(root.isPlaying()) << "an inactive system does not start";
    // Activation follows playOnAwake, not what was playing before, so only the child starts again.
    effect.SetActive(true);
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying());

    // The original is playing when it is copied, so a copied play state would show.
    root.Play();
    SceneObject& copy = s.Instantiate(effect);
    const auto copies = copy.GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(copies[0]->isPlaying()) << "a copy starts as its settings say";
    EXPECT_EQ(copies[0]->playCount(), 0);
    EXPECT_TRUE(copies[1]->isPlaying());
}

TEST_F(RenderTest, DamageNumbersRecordTheirLatestSpawns) {
    Prototype text("DamageText");
    auto& number = text.Root().AddComponent<DamageNumber>();
    number.Spawn({1, 2, 3}, 10);
    ASSERT_EQ(number.recentSpawns().size(), 1u);
    EXPECT_EQ(number.recentSpawns().back().position, (Vector3{1, 2, 3}));
    EXPECT_EQ(number.recentSpawns().back().number, 10);

    // With the first spawn this makes 101, the later ones numbered 0 to 99. The newest kKept
    // remain, so the oldest of them has number 100 - kKept; keeping 32, for instance, would leave
    // 68 to 99.
    for (int i = 0; i < 100; ++i) number.Spawn({}, static_cast<float>(i));
    EXPECT_EQ(number.spawnCount(), 101u);
    EXPECT_EQ(number.recentSpawns().size(), DamageNumber::kKept);
    EXPECT_EQ(number.recentSpawns().front().number, 100.0f - DamageNumber::kKept);
    EXPECT_EQ(number.recentSpawns().back().number, 99);
}

TEST_F(RenderTest, ImpulsesShakeTheActiveRigsOverRealTime) {
    Scene& s = LoadScene();
    auto& rig = s.CreateObject("Camera").AddComponent<CameraRig>();
    SceneObject& spare = s.CreateObject("DieCamera");
    auto& idle = spare.AddComponent<CameraRig>();
    spare.SetActive(false);
    SceneObject& player = s.CreateObject("Player");
    player.transform().SetPosition({4, 0, 2});
    auto& source = player.AddComponent<CameraImpulseSource>();
    source.impulseDuration = 0.25f;

    EXPECT_EQ(source.impulseCount(), 0);
    EXPECT_EQ(rig.ImpulseShake(), Vector3{});
    source.GenerateImpulse({0.5f, 0, 0});
    EXPECT_EQ(source.lastImpulse().position, (Vector3{4, 0, 2}));
    EXPECT_EQ(rig.ImpulseShake(), (Vector3{0.5f, 0, 0}));
    EXPECT_EQ(idle.ImpulseShake(), Vector3{}) << "inactive rigs are not shaken";

    Time::SetTimeScale(0);  // a hit-stop does not hold the shake
    Frames(8);              // an eighth of a second: half the duration
    source.GenerateImpulseAt({0, 0, 0}, {0, -1, 0});
    EXPECT_EQ(source.impulseCount(), 2);
    EXPECT_EQ(source.lastImpulse().velocity, (Vector3{0, -1, 0}));
    // Impulses fade evenly to nothing over their duration and add up. After 0.125 of 0.25 seconds
    // the first is down to 0.5 * 0.5 = 0.25 in x, while the new one has its full -1 in y; eight
    // frames later the first is over and the second is halved.
    EXPECT_EQ(rig.ImpulseShake(), (Vector3{0.25f, -1, 0}));
    Frames(8);
    EXPECT_EQ(rig.ImpulseShake(), (Vector3{0, -0.5f, 0}));
    Frames(16);
    EXPECT_EQ(rig.ImpulseShake(), Vector3{});
}

}  // namespace
