#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/ResetRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class AssetRegistryTest : public EngineTest {
protected:
    void SetUp() override { LoadScene(); }
};

TEST_F(AssetRegistryTest, LoadsCompleteOnALaterFrameOrAfterTheirFrames) {
    Assets::Register("Sfx/Hit", std::make_shared<AudioClip>("Hit", 0.5f));
    // The delay is kept by address, so it can be set before the asset is registered. The callback
    // then comes on the third frame: one from Frame and two from Frames(2).
    Assets::SetLoadFrames("Sfx/Slow", 3);
    Assets::Register("Sfx/Slow", std::make_shared<AudioClip>("Slow", 1.0f));
    std::vector<std::string> got;
    auto record = [&](std::shared_ptr<AudioClip> c) { got.push_back(c ? c->name : "none"); };
    Assets::LoadAsync<AudioClip>(*this, "Sfx/Hit", record);
    Assets::LoadAsync<AudioClip>(*this, "Sfx/Slow", record);
    Assets::LoadAsync<AudioClip>(*this, "Sfx/Missing", record);
    Assets::LoadAsync<TextAsset>(
        *this, "Sfx/Hit", [&](std::shared_ptr<TextAsset> t) { got.push_back(t ? "text" : "no text"); });
    EXPECT_TRUE(got.empty());
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"Hit", "none", "no text"})) << "by address and type";
    Frames(2);
    EXPECT_EQ(got.back(), "Slow");
    EXPECT_THROW(Assets::LoadAsync<AudioClip>(*this, "", record), std::invalid_argument);
}

TEST_F(AssetRegistryTest, FailingLoadsAndResetsDeliverNone) {
    Assets::Register("A", std::make_shared<AudioClip>("A", 1.0f));
    Assets::SetFailing("A", true);
    int nones = 0, calls = 0;
    Assets::LoadAsync<AudioClip>(*this, "A", [&](std::shared_ptr<AudioClip> c) { nones += !c; });
    Frame();
    EXPECT_EQ(nones, 1);
    Assets::SetFailing("A", false);
    Assets::LoadAsync<AudioClip>(*this, "A", [&](std::shared_ptr<AudioClip>) { ++calls; });
    // No frame has run since the request, so the load is still pending here; the reset has to drop
    // it without calling back, not even with null.
    ResetRegistry::ResetAll();
    LoadScene();
    Frames(2);
    EXPECT_EQ(calls, 0) << "loads of the old world are dropped";
    EXPECT_EQ(Assets::PendingCount(), 0u);

    SceneObject& owner = scene().CreateObject("Icon");
    Assets::LoadAsync<AudioClip>(owner, "A", [&](std::shared_ptr<AudioClip>) { ++calls; });
    scene().Destroy(owner);
    Frames(2);
    EXPECT_EQ(calls, 0) << "the owner died before the load ended";
}

TEST_F(AssetRegistryTest, TextAssetsComeFromTheAssetsFolder) {
    const auto dir = std::filesystem::temp_directory_path() / "daynight_assets_test";
    std::filesystem::create_directories(dir / "Lang");
    std::ofstream(dir / "Lang" / "Table.json") << "[\"攻击\"]";
    Assets::SetRoot(dir.string());
    auto t = Assets::LoadText("Lang/Table.json");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "Table");
    EXPECT_EQ(t->text, "[\"攻击\"]");
    EXPECT_EQ(t->Where(), (dir / "Lang" / "Table.json").string()) << "messages name the file";
    EXPECT_EQ(Assets::LoadText("Lang/None.json"), nullptr);
    EXPECT_EQ(Assets::WhyNoText("Lang/None.json"),
              "there is no file \"" + (dir / "Lang" / "None.json").string() + "\"");
    // A folder in a file's place is none, never an empty text.
    std::filesystem::create_directories(dir / "Lang" / "Folder.json");
    EXPECT_EQ(Assets::LoadText("Lang/Folder.json"), nullptr);
    EXPECT_EQ(Assets::WhyNoText("Lang/Folder.json"),
              "\"" + (dir / "Lang" / "Folder.json").string() + "\" is a folder, not a file");
    std::filesystem::remove_all(dir);
}

TEST(Texture2DTest, ScaledCopyKeepsColours) {
    Texture2D t(2, 2);
    t.Fill(Color(1, 0, 0, 1));
    auto big = t.ScaledCopy(8, 4);
    EXPECT_EQ(big->width(), 8);
    EXPECT_EQ(big->height(), 4);
    EXPECT_EQ(big->GetPixel(5, 3), Color(1, 0, 0, 1));
    Texture2D half(2, 1);
    half.SetPixel(0, 0, Color(0, 0, 0, 1));
    half.SetPixel(1, 0, Color(1, 1, 1, 1));
    // Black and white shrink to one grey pixel: (0 + 1) / 2 = 0.5. Picking the nearest pixel would
    // give 0 or 1 and fail.
    auto one = half.ScaledCopy(1, 1);
    EXPECT_NEAR(one->GetPixel(0, 0).r, 0.5f, 0.01f);
}

}  // namespace
