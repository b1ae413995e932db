// The save-point panel: sleeping and teleporting under the fade, the teleport list and going back.
#include "tests/screens/SavePointFixture.h"

using namespace savepointtest;
using game::GameState;
using game::SaveBuildPanel;

namespace {

using SaveBuildPanelTest = SavePointTest;
using Said = std::vector<worldtest::Line>;

// Paths from the panel's root to the widgets the tests tap. The rows of the teleport list are
// children named after their save points, so a row's path is the list's path, a slash and the
// point's name.
constexpr const char* kSleep = "contentForTween/buttonParent/sleepButton";
constexpr const char* kTeleport = "contentForTween/buttonParent/transportButton";
constexpr const char* kList = "contentForTween/transpotParent";

TEST_F(SaveBuildPanelTest, SleepHealsAndRevivesUnderTheCoverAndLeavesThePanelOpenAndPaused) {
    // The cover now takes 8 frames, which leaves time for a second tap while the first sleep is
    // still waiting.
    fade->frames = 8;
    player->currentHealth = 20;
    SaveBuildPanel& panel = UseSavePoint("初始之地");
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    EXPECT_EQ(panel.buildName->text, "初始之地");

    Tap(panel, kSleep);
    Tap(panel, kSleep);  // refused: the first sleep still waits for the cover
    EXPECT_EQ(player->currentHealth, 20) << "nothing happens before the screen is covered";
    EXPECT_EQ(enemies->rebirths, 0);
    // Healing and reviving both happen as the cover completes. One rebirth, not two, shows that
    // the second tap was dropped.
    Frames(8);
    EXPECT_EQ(Take(), std::vector<std::string>{"cover"});
    EXPECT_EQ(player->currentHealth, 100);
    EXPECT_EQ(enemies->rebirths, 1);
    EXPECT_TRUE(panel.sleepAudio.IsPlaying());

    // The screen stays covered for this delay before the uncover begins, and the uncover then
    // takes its own 8 frames. Sleeping ends with the menu still open, so the game remains paused.
    Seconds(SaveBuildPanel::kUncoverDelay);
    Frames(8);
    EXPECT_EQ(Take(), std::vector<std::string>{"uncover"});
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
}

// The list holds the activated points by sort order (the unused cave is left out). The player is
// moved on the frame after the cover, the panel is gone by then and the game stays paused until
// the uncover ends.
TEST_F(SaveBuildPanelTest, TeleportListsTheActivePointsAndMovesThePlayerAfterThePanelIsGone) {
    // The frames below are counted against this number: one with Escape down and two more leave
    // the panel open, and the fourth completes the cover and closes it.
    fade->frames = 4;
    Point("东营地").saveData.isActive = true;
    SaveBuildPanel& panel = UseSavePoint("初始之地");
    // Turns false once the panel is destroyed. From then on `panel` must not be used, so the
    // checks go through this handle, the manager and the player.
    const Handle<SaveBuildPanel> live(&panel);
    TapAndSettle(panel, kTeleport);
    Transform& list = *panel.transform().Find(kList);
    std::vector<std::string> rows;
    // Rows that are switched off stay among the children, so only the active ones count as listed.
    for (std::size_t i = 0; i < list.ChildCount(); ++i)
        if (list.GetChild(i)->gameObject().activeSelf())
            rows.push_back(list.GetChild(i)->gameObject().name());
    EXPECT_EQ(rows, (std::vector<std::string>{"初始之地", "东营地"}));

    player->currentHealth = 30;
    Tap(panel, std::string(kList) + "/东营地");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "传送到东营地"));
    Keyboard::current()->key(Key::Escape).Press();  // refused: the teleport goes on
    Frame();
    Keyboard::current()->key(Key::Escape).Release();
    Frames(2);
    EXPECT_TRUE(live) << "still open while the screen is being covered";
    EXPECT_TRUE(panel.isShowingTrnasport);
    Frame();
    EXPECT_EQ(Take(), std::vector<std::string>{"cover"});
    EXPECT_FALSE(live) << "closed as soon as the screen is covered";
    EXPECT_TRUE(manager->OpenPanelNames().empty());
    // Healing, reviving and storing the new last save point belong to the frame that completes the
    // cover. The position is checked one frame later, when the player is moved.
    EXPECT_EQ(player->currentHealth, 100);
    EXPECT_EQ(enemies->rebirths, 1);
    EXPECT_EQ(StoredLastSaveBuild(), "东营地");
    Frame();
    EXPECT_EQ(player->transform().position(), (Vector3{10, 0.2f, 4}));
    EXPECT_EQ(gm->currentGameState, GameState::Pause);

    // The game resumes only when the uncover has finished, so the player cannot act while the
    // screen is still dark.
    Seconds(SaveBuildPanel::kUncoverDelay);
    Frames(4);
    EXPECT_EQ(Take(), std::vector<std::string>{"uncover"});
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_TRUE(Lines().empty()) << "no remark on arriving somewhere else";
}

// With only the point in use activated, the list is that one row.
TEST_F(SaveBuildPanelTest, OneActivePointMakesAOneRowList) {
    // Guards the premise: if this point were already active, the list would rightly have two rows.
    ASSERT_FALSE(Point("东营地").saveData.isActive);
    SaveBuildPanel& panel = UseSavePoint("初始之地");
    TapAndSettle(panel, kTeleport);
    Transform& list = *panel.transform().Find(kList);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < list.ChildCount(); ++i)
        if (list.GetChild(i)->gameObject().activeSelf())
            rows.push_back(list.GetChild(i)->gameObject().name());
    EXPECT_EQ(rows, (std::vector<std::string>{"初始之地"}));
    EXPECT_TRUE(panel.isShowingTrnasport);
}

// Teleports to where the panel was opened bring the remarks of their count; one elsewhere starts the
// count again.
TEST_F(SaveBuildPanelTest, TeleportingToThePointOfOpeningBringsRemarksThatGrowWithTheCount) {
    Point("东营地").saveData.isActive = true;
    // The remarks for the first, second and third teleport in a row to the point of opening.
    const Said row0 = {{"诶?传送到原地吗", true, -1}, {"行吧行吧", false, -1}};
    const Said row1 = {{"喂!打游戏的", true, -1}, {"为什么你又传送到原地?", false, -1}};
    const Said row2 = {{"喂!打游戏的", true, -1}, {"你是迷路了吗?", false, -1}};
    // The cases share one running count, so their order is part of the test. A fourth teleport in
    // place brings no remark; going elsewhere resets the count, and the last case therefore starts
    // again with the first remarks.
    const struct {
        const char* at;
        const char* to;
        Said said;
    } kCases[] = {{"初始之地", "初始之地", row0}, {"初始之地", "初始之地", row1},
                  {"初始之地", "初始之地", row2}, {"初始之地", "初始之地", {}},
                  {"初始之地", "东营地", {}},     {"东营地", "东营地", row0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.at) + " -> " + c.to);
        // Earlier remarks are dropped, so each comparison sees those of its own teleport only.
        Lines().clear();
        SaveBuildPanel& panel = UseSavePoint(c.at);
        TapAndSettle(panel, kTeleport);
        TapAndSettle(panel, std::string(kList) + "/" + c.to);
        EXPECT_EQ(gm->currentGameState, GameState::Gaming);
        EXPECT_EQ(Lines(), c.said);
    }
    // Cases one to four and the last one end where they began, which makes five. The fourth is
    // logged as well, although nothing is said.
    EXPECT_EQ(log.Count(LogLevel::Info, "传送到同一个地点"), 5u) << "every arrival where it was opened";
}

TEST_F(SaveBuildPanelTest, BackClosesTheTeleportListFirstThenThePanel) {
    SaveBuildPanel& panel = UseSavePoint("初始之地");
    const Handle<SaveBuildPanel> live(&panel);
    TapAndSettle(panel, kTeleport);
    ASSERT_TRUE(panel.isShowingTrnasport);
    EXPECT_EQ(panel.buttonParentCanvasGroup->alpha(), 0) << "the menu is hidden under the list";

    // The first press only undoes the list: the menu becomes visible again and the game stays
    // paused. It takes a second press to close the panel and resume.
    PressBack();
    EXPECT_TRUE(live);
    EXPECT_FALSE(panel.isShowingTrnasport);
    EXPECT_FALSE(panel.transpotParent->gameObject().activeSelf());
    EXPECT_EQ(panel.buttonParentCanvasGroup->alpha(), 1);
    EXPECT_EQ(gm->currentGameState, GameState::Pause);

    PressBack();
    EXPECT_FALSE(live) << "closed and destroyed";
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
}

TEST_F(SaveBuildPanelTest, ShownWithoutASavePointItLogsAnErrorAndCloses) {
    // Passes a name but no save point, which the panel cannot work with.
    manager->ShowUIPanel("SaveBuildPanel", {std::string("初始之地")});
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a save point"));
    EXPECT_EQ(manager->GetUIPanel<SaveBuildPanel>("SaveBuildPanel"), nullptr);
    // A refused panel must leave no entry on the stack and no pause behind, as no open panel would
    // be left to clear them.
    EXPECT_TRUE(manager->selectablePanelStack.empty());
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
}

}  // namespace
