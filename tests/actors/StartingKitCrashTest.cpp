// Runs killed after each of their writes, in a child process: a new game's first start, and a later
// start that puts the saved equipment back on. The run after each kill finds either no game begun or
// the whole starting kit, one of each in the bag and worn, and never a record that lost a piece or
// the health gained in armour.
#include <gtest/gtest.h>

#include <memory>

#include "game/items/BagSystem.h"
#include "game/save/ISave.h"
#include "tests/actors/PlayerFixture.h"
#include "tests/support/ChildProcess.h"

using namespace game;
using playertest::PlayerTest;

namespace {

// The default back-end, whose process dies of SIGKILL right after its `killAfter`th write has landed
// (a write outside a group, or the commit of an outermost group).
class KillingSave final : public ISave {
public:
    explicit KillingSave(int killAfter) : killAfter_(killAfter) {}
    int backupCount() override { return inner_.backupCount(); }
    void Save(const std::string& file, const std::string& value) override {
        inner_.Save(file, value);
        if (depth_ == 0) Landed();
    }
    std::optional<std::string> Load(const std::string& file) override { return inner_.Load(file); }
    void Delete(const std::string& file) override {
        inner_.Delete(file);
        if (depth_ == 0) Landed();
    }
    void DeletAll() override { inner_.DeletAll(); }
    std::optional<std::vector<std::string>> Keys() override { return inner_.Keys(); }
    std::unique_ptr<Group> BeginGroup() override {
        return std::make_unique<Counted>(*this, inner_.BeginGroup());
    }

private:
    class Counted final : public Group {
    public:
        Counted(KillingSave& owner, std::unique_ptr<Group> inner) : owner_(owner), inner_(std::move(inner)) {
            ++owner_.depth_;
        }
        ~Counted() override { --owner_.depth_; }
        void Commit() override {
            if (inner_) inner_->Commit();
            if (owner_.depth_ == 1) owner_.Landed();
        }

    private:
        KillingSave& owner_;
        std::unique_ptr<Group> inner_;
    };

    void Landed() {
        if (++landed_ == killAfter_) ::raise(SIGKILL);
    }

    KeyValueSaveMethod inner_;
    int killAfter_;
    int landed_ = 0;
    int depth_ = 0;
};

class StartingKitCrashTest : public PlayerTest {
protected:
    // A run in a child process whose store kills it after its `killAfter`th write; true when the kill
    // came before the run's end.
    bool RunKilledAfter(int killAfter) {
        testsupport::ChildProcess child([this, killAfter](int) {
            NewScene();
            SaveManager::saveMethod = std::make_shared<KillingSave>(killAfter);
            MakePlayer();
            Start();
            Frames(6);
        });
        EXPECT_TRUE(child.Started());
        return child.WaitKilled();
    }
    void ExpectTheWholeKitWorn() {
        const BagBase* bag = gm->bagSystem->GetContainer("Bag");
        ASSERT_TRUE(bag);
        for (const char* id : {"旧卫衣", "旧木刀", "旧戒指"}) EXPECT_EQ(bag->GetCount(id), 1) << id;
        EXPECT_EQ(bag->saveData.itemList.size(), 3u);
        EXPECT_EQ(ToolCount(), 3u);
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->equips.size(), 3u) << EquipText(Stored()->equips);
        EXPECT_FALSE(gm->bagSystem->saveData.startingKitToWear);
    }
    void SlowTemplates() {
        // The pieces arrive on different frames, so each is recorded on its own.
        engine::Assets::SetLoadFrames("Tool/旧卫衣", 3);
        engine::Assets::SetLoadFrames("Tool/旧木刀", 1);
        engine::Assets::SetLoadFrames(PlayerActor::kEmptyTemplate, 2);
    }
};

TEST_F(StartingKitCrashTest, ANewGameKilledAfterAnyWriteLeavesNoGameOrTheWholeKit) {
    int killed = 0;
    for (int killAfter = 1;; ++killAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        ASSERT_LT(killAfter, 100) << "a first start never ends its writes";
        NewScene();
        SaveManager::DeleteLocalData();
        SlowTemplates();
        const bool died = RunKilledAfter(killAfter);
        killed += died;

        NewScene();
        SlowTemplates();
        MakePlayer();
        Start();
        Frames(6);
        ExpectTheWholeKitWorn();
        EXPECT_EQ(player->currentHealth, 100) << "a new game, at the bare maximum";
        if (!died) break;
    }
    EXPECT_GE(killed, 4) << "the bag and each piece of the kit are written apart";
}

// The same run ended on its first frame: the kit is in the bag, requested but never worn.
TEST_F(StartingKitCrashTest, ARunEndedOnItsFirstFrameHasTheKitWornAtTheNextStart) {
    MakePlayer();
    Start();
    NewScene();
    MakePlayer();
    Start();
    Frames(6);
    ExpectTheWholeKitWorn();
}

TEST_F(StartingKitCrashTest, ARestoreKilledAfterAnyWriteKeepsEveryPieceAndTheHealth) {
    StartedPlayer();
    Frames(2);
    player->AddHp(999);  // slept to 120/120 in armour
    ASSERT_EQ(Stored()->hp, 120);
    for (int killAfter = 1;; ++killAfter) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        ASSERT_LT(killAfter, 100);
        SlowTemplates();
        const bool died = RunKilledAfter(killAfter);
        NewScene();
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->equips.size(), 3u) << EquipText(Stored()->equips);
        EXPECT_EQ(Stored()->hp, 120);
        if (!died) break;
    }
    SlowTemplates();
    MakePlayer();
    Start();
    Frames(6);
    ExpectTheWholeKitWorn();
    EXPECT_EQ(player->currentHealth, 120) << "comes back at 120/120";
}

}  // namespace
