/*
 * Checks AssetsManager::LoadAssets on top of the asset registry: who gets an answer, when, and
 * what stays behind in the cache. The owner is passed first and the last argument turns the cache
 * on. A call that hits the cache runs its callback before returning, while another load delivers
 * from a later Frame(), so the tests step frames by hand between a request and its check.
 * Assets::LoadsStarted() tells a real load from a cached answer.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/core/AssetsManager.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

// The smallest asset that will do: the name shows which registered object a callback was handed.
struct Panel {
    std::string name;
};

class AssetsManagerTest : public coretest::CoreTest {
protected:
    // The base set-up comes first because it builds the scene and game manager that the test
    // bodies run in.
    void SetUp() override {
        CoreTest::SetUp();
        Assets::Register("MainUI", std::make_shared<Panel>(Panel{"MainUI"}));
    }
};

// Loads are counted through the whole test: the preload makes 1, the two cached calls add none,
// and the uncached call makes 2 although the address is already cached.
TEST_F(AssetsManagerTest, CachedLoadsAnswerAtOnceAndOthersOnALaterFrame) {
    std::vector<std::string> got;
    AssetsManager::LoadAssets<Panel>(*this, "MainUI", nullptr, true);  // the preload
    EXPECT_EQ(Assets::LoadsStarted(), 1u);
    Frame();
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { got.push_back(p ? p->name : "none"); }, true);
    EXPECT_EQ(got, std::vector<std::string>{"MainUI"}) << "a cached hit answers inside the call";
    AssetsManager::LoadAssets<Panel>(*this, "MainUI", nullptr, true);
    EXPECT_EQ(Assets::LoadsStarted(), 1u) << "no load for a cached address";

    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { got.push_back(p ? p->name : "none"); }, false);
    EXPECT_EQ(got.size(), 1u) << "never inside the call without the cache";
    Frame();
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(Assets::LoadsStarted(), 2u);
}

TEST_F(AssetsManagerTest, UncachedLoadsNeitherReadNorWriteTheCache) {
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [](std::shared_ptr<Panel>) {}, false);
    Frame();
    EXPECT_TRUE(AssetsManager::assetsCache.empty());
}

// A null result is cached like any other, so the second request for "Broken" raises nones to 2
// without a frame in between.
TEST_F(AssetsManagerTest, AFailedCachedLoadCachesNoneAndTheFirstResultStays) {
    Assets::SetFailing("Broken", true);
    int nones = 0;
    AssetsManager::LoadAssets<Panel>(
        *this, "Broken", [&](std::shared_ptr<Panel> p) { nones += !p; }, true);
    Frame();
    EXPECT_EQ(nones, 1);
    AssetsManager::LoadAssets<Panel>(
        *this, "Broken", [&](std::shared_ptr<Panel> p) { nones += !p; }, true);
    EXPECT_EQ(nones, 2) << "the cached none answers at once";

    // Two loads are made to overlap. The first needs 3 frames and has had 2 when the second,
    // needing 1, begins; the cache is still empty for the address, so the second really loads, and
    // one more frame ends both.
    Assets::SetLoadFrames("MainUI", 3);
    std::shared_ptr<Panel> first, second;
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { first = p; }, true);
    Frames(2);
    Assets::Register("MainUI", std::make_shared<Panel>(Panel{"Replaced"}));
    Assets::SetLoadFrames("MainUI", 1);
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { second = p; }, true);
    Frame();
    ASSERT_TRUE(first && second);
    std::shared_ptr<Panel> cached;
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { cached = p; }, true);
    EXPECT_EQ(cached->name, first->name) << "both loads ran; the first completion filled the cache";
}

// The owner is destroyed after the request but before the frame that completes it. The last
// request runs no frame, so only the cache can fill its pointer.
TEST_F(AssetsManagerTest, ACallbackWhoseOwnerDiedIsDroppedAndTheCacheStillFills) {
    SceneObject& panelManager = scene().CreateObject("PanelManager");
    bool called = false;
    AssetsManager::LoadAssets<Panel>(
        panelManager, "MainUI", [&](std::shared_ptr<Panel>) { called = true; }, true);
    scene().Destroy(panelManager);
    Frame();
    EXPECT_FALSE(called);
    std::shared_ptr<Panel> cached;
    AssetsManager::LoadAssets<Panel>(
        *this, "MainUI", [&](std::shared_ptr<Panel> p) { cached = p; }, true);
    ASSERT_TRUE(cached) << "answered from the cache at once";
    EXPECT_EQ(cached->name, "MainUI");
}

// Two frames leave time for a late callback to show itself. The count is asserted before errors[2]
// is read, since a shorter list would be indexed past its end.
TEST_F(AssetsManagerTest, AnAddressThatCannotStartLogsThreeLinesAndDeliversNothing) {
    bool called = false;
    AssetsManager::LoadAssets<Panel>(
        *this, "", [&](std::shared_ptr<Panel>) { called = true; }, false);
    Frames(2);
    EXPECT_FALSE(called);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("assets/"), std::string::npos);
}

}  // namespace
