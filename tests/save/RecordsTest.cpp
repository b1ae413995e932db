/*
 * Checks the two stored records of the game, settings and world state, from JSON text up to a full
 * start of the main scene. The early tests put texts or records into the store through SaveManager
 * and read them back as objects; the later ones let GM start in a loaded scene and compare what it
 * holds with what was stored. SaveManager and GM::ins are global, so where memory must not answer
 * a check, Init reads the store again first.
 */
#include <gtest/gtest.h>

#include "app/DemoLevel.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/core/AudioManager.h"
#include "game/core/GM.h"
#include "game/save/MapSaveData.h"
#include "game/save/SettingData.h"
#include "tests/save/SaveFixture.h"

using namespace game;
using engine::LogLevel;

namespace {

class RecordsTest : public savetest::SaveTest {};

// Starts from a text with two known members and one that the record lacks. Absent members take the
// defaults of SettingData, and the unknown "removed" is dropped, which the full dump after the
// save shows.
TEST_F(RecordsTest, SettingsStoreEveryFieldAndMissingMembersKeepTheDefaults) {
    SaveManager::Init();
    SaveManager::Save("Setting", "data", Parse(R"({"language":"en","frameLevel":0,"removed":true})"));
    auto s = SaveManager::LoadObject<SettingData>("Setting", "data");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->language, "en");
    EXPECT_EQ(s->frameLevel, 0);
    EXPECT_EQ(s->soundVolume, 0.5);
    // Both sides are doubles compared exactly: the default is 0.3 rounded to a float and widened,
    // so a plain 0.3 would fail here.
    EXPECT_EQ(s->musicVolume, 0.30000001192092896);
    EXPECT_EQ(s->resolutionLevel, 3);
    EXPECT_TRUE(s->openScreenEfx);
    EXPECT_TRUE(s->groundEfx);
    EXPECT_TRUE(s->canShake);
    EXPECT_FALSE(s->dayNightButton);

    s->dayNightButton = true;
    s->soundVolume = 0.1;
    s->Save();
    EXPECT_EQ(SaveManager::Load("Setting", "data").dump(),
              R"({"soundVolume":0.1,"musicVolume":0.30000001192092896,"inputType":0,"isSetLanguage":false,)"
              R"("language":"en","frameLevel":0,"resolutionLevel":3,"openScreenEfx":true,"bloodEfx":false,)"
              R"("groundEfx":true,"cameraType":0,"canShake":true,"dayNightButton":true})");
    const ISettingView& view = *s;
    EXPECT_EQ(view.Language(), "en");
    EXPECT_EQ(view.SoundVolume(), 0.1);
}

TEST_F(RecordsTest, ApplySettingSavesAndAsksForTheLevelsFrameRateAndResolution) {
    GM* gm = nullptr;
    LoadScene([&](engine::Scene& sc) { gm = &sc.CreateObject("GM").AddComponent<GM>(); });
    SaveManager::Init();
    int raised = 0;
    gm->OnSettingChange.Add(*this, [&] { ++raised; });
    // Frame levels 0, 1 and 2 give 30, 60 and 144, and the others tried, 7, -1 and 3, fall back to
    // 60. Resolution levels 0, 1 and 2 give heights 480, 640 and 800, while 3, 4 and -1 give 1080.
    const struct {
        int frameLevel, fps, resolutionLevel, height;
    } cases[] = {{0, 30, 0, 480},  {1, 60, 1, 640},   {2, 144, 2, 800},
                 {7, 60, 3, 1080}, {-1, 60, 4, 1080}, {3, 60, -1, 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameLevel);
        auto s = std::make_shared<SettingData>();
        s->frameLevel = c.frameLevel;
        s->resolutionLevel = c.resolutionLevel;
        raised = 0;
        s->ApplySetting();
        // One call raises the event twice, so a listener has to bear being run more than once.
        EXPECT_EQ(raised, 2);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.fps);
        EXPECT_EQ(engine::Screen::LastRequested().height, c.height);
        EXPECT_TRUE(engine::Screen::LastRequested().fullScreen);
        // An out-of-range level is stored as it was given: -1 asks for 1080 but reads back as -1.
        EXPECT_EQ(SaveManager::LoadObject<SettingData>("Setting", "data")->resolutionLevel,
                  c.resolutionLevel);
    }
}

// The clip is already playing when the setting changes, so the new volume has to reach the
// existing audio source: 0.8 of the object times 0.5 of the music setting gives 0.4.
TEST_F(RecordsTest, ApplySettingPutsTheVolumesIntoSoundingAudio) {
    GM* gm = nullptr;
    LoadScene([&](engine::Scene& sc) { gm = &sc.CreateObject("GM").AddComponent<GM>(); });
    gm->audioManager = std::make_unique<AudioManager>();
    gm->audioManager->Init();
    SaveManager::Init();
    AudioObject music;
    music.audioClip = std::make_shared<engine::AudioClip>("bgm", 10);
    music.audioType = AudioType::Music;
    music.volume = 0.8f;
    music.Play();
    auto s = std::make_shared<SettingData>();
    gm->settingData = s;
    s->musicVolume = 0.5;
    s->ApplySetting();
    EXPECT_FLOAT_EQ(music.audioSource->volume, 0.4f);
    music.Stop();
}

TEST_F(RecordsTest, WorldStateKeepsItsEntriesAndTheirReferences) {
    SaveManager::Init();
    MapSaveData map;
    EnemySaveData& enemy = map.enemySaveDatas["Slime12345_-6789"];
    map.sceneItemSaveData["Lever0_0"].isOn = true;
    enemy.isDie = true;  // the owner changes its entry in place
    map.Save();
    // Only isDie was set; the separate member _isDie is stored beside it and stays false.
    EXPECT_EQ(SaveManager::Load("MapSaveData", "data").dump(),
              R"({"enemySaveDatas":{"Slime12345_-6789":{"isDie":true,"_isDie":false}},)"
              R"("sceneItemSaveData":{"Lever0_0":{"isOn":true}}})");
    SaveManager::Init();
    auto back = SaveManager::LoadObject<MapSaveData>("MapSaveData", "data");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->enemySaveDatas.at("Slime12345_-6789").isDie);
    EXPECT_TRUE(back->sceneItemSaveData.at("Lever0_0").isOn);

    // An entry without isDie counts as alive, and a record without sceneItemSaveData loads with an
    // empty map instead of failing.
    SaveManager::Save("MapSaveData", "data", Parse(R"({"enemySaveDatas":{"a":{}}})"));
    back = SaveManager::LoadObject<MapSaveData>("MapSaveData", "data");
    EXPECT_FALSE(back->enemySaveDatas.at("a").isDie);
    EXPECT_TRUE(back->sceneItemSaveData.empty());
}

// Runs the real start twice. The first finds no save, logs that and stores default settings; the
// second, after a changed language was stored, must take that language over and log nothing new.
TEST_F(RecordsTest, StartUpMakesDefaultSettingsOnceAndAWorldStateOfLivingEnemiesOnly) {
    app::RegisterScenes();
    ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
    EXPECT_EQ(log.Count(LogLevel::Info, "新存档"), 1u);
    EXPECT_LT(log.IndexOf("gm awake"), log.IndexOf("新存档"));
    ASSERT_TRUE(GM::ins->sceneSaveData);
    // The level's enemies and switches make their records at their first start: enemies alive,
    // switches off.
    EXPECT_FALSE(GM::ins->sceneSaveData->enemySaveDatas.empty());
    for (const auto& [id, record] : GM::ins->sceneSaveData->enemySaveDatas) EXPECT_FALSE(record.isDie) << id;
    for (const auto& [id, record] : GM::ins->sceneSaveData->sceneItemSaveData)
        EXPECT_FALSE(record.isOn) << id;
    auto stored = SaveManager::LoadObject<SettingData>("Setting", "data");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->language, "cn");
    EXPECT_EQ(SettingData::Of(*GM::ins)->Language(), "cn");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);

    stored->language = "en";
    stored->Save();
    GM::ins->Restart();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Info, "新存档"), 1u) << "the second start finds the settings";
    EXPECT_EQ(GM::ins->settingData->Language(), "en");
    EXPECT_TRUE(SaveManager::Load("MapSaveData", "data")["sceneItemSaveData"].empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Each case makes a save with non-default settings, damages it behind SaveManager's back and
// starts the scene again. The start has to report the damage and keep the player's language, since
// treating the save as new would replace it with defaults.
TEST_F(RecordsTest, ADamagedSaveNeverGetsDefaultSettingsWrittenOverThePlayersOwn) {
    const struct {
        const char* what;
        void (*damage)(engine::KeyValueStore& store);
        const char* logged;
    } cases[] = {
        {"the index copy lost its last five bytes",
         [](engine::KeyValueStore& store) {
             // The key is the index name plus slot number 0. Cut short, the text no longer parses,
             // though the documents themselves are intact.
             std::string index = *store.Get("AllFileName0");
             store.Set("AllFileName0", index.substr(0, index.size() - 5));
         },
         "the index did not list"},
        {"one settings member of the wrong kind",
         [](engine::KeyValueStore& store) {
             Json doc = Json::parse(*store.Get("Setting0"));
             doc["data"]["soundVolume"] = "loud";
             store.Set("Setting0", doc.dump());
         },
         R"(member "soundVolume": expected a number, found a text; it keeps its default)"},
    };
    app::RegisterScenes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SaveStore::DeleteDefaultFile();
        SaveManager::Reset();
        ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        auto mine = SettingData::Of(*GM::ins);
        mine->language = "en";
        mine->dayNightButton = true;
        mine->Save();
        SaveManager::Save("Item", "Bag", 7);

        c.damage(engine::SaveStore::Default());
        // The first start logged the new-save message itself; without the clear, the check for its
        // absence below would fail.
        log.Clear();
        ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_FALSE(log.Contains(LogLevel::Info, "新存档"));
        EXPECT_EQ(SettingData::Of(*GM::ins)->language, "en");
        // Up to here memory could have answered. Reading the store afresh shows that the damaged
        // start did not write defaults there either.
        SaveManager::Reset();
        SaveManager::Init();
        auto stored = SaveManager::LoadObject<SettingData>("Setting", "data");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->language, "en");
        EXPECT_TRUE(stored->dayNightButton);
        EXPECT_EQ(SaveManager::Load("Item", "Bag"), 7);
    }
}

}  // namespace
