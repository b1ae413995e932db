#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class RenderTest : public testsupport::EngineTest {};

TEST_F(RenderTest, VolumeWeightStaysWithinZeroAndOne) {
    Scene& s = LoadScene();
    auto& volume = s.CreateObject("Volume").AddComponent<PostProcessVolume>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {nan, 0.0f}, {1.0f, 1.0f}}) {
        volume.SetWeight(in);
        EXPECT_EQ(volume.weight(), out) << in;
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

}  // namespace
