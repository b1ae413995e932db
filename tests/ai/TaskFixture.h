#pragma once
// The enemies' tree tasks at work: one enemy of the enemy fixture running a tree of registered tasks,
// with the blackboard variables the trees of the level use ("player", and what a test adds), and a
// leaf that stamps the scaled time of each of its runs.

#include <functional>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/ai/EnemyTasks.h"
#include "tests/actors/EnemyFixture.h"

namespace tasktest {

// A leaf that ends at once and records the scaled time of each run.
class Stamp : public engine::ActionTask {
public:
    static std::vector<double>& Times() {
        static std::vector<double> times;
        return times;
    }

protected:
    void OnStart() override {
        Times().push_back(engine::Time::time());
        EndAction();
    }
};

class TaskTest : public enemytest::EnemyTest {
protected:
    TaskTest() {
        game::RegisterEnemyTasks();
        engine::TaskRegistry::Register<Stamp>("Stamp");
        Stamp::Times().clear();
    }

    // One run with one enemy standing at `at` that runs `json` by day. `extra` adds to the level and the
    // enemy's blackboard before start-up; the blackboard already holds "player".
    game::EnemyActor& One(const std::string& json,
                          const std::function<void(engine::Scene&, game::EnemyActor&)>& extra = {},
                          engine::Vector3 at = {}) {
        const auto tree = Tree(json);
        EXPECT_NE(tree, nullptr) << json;
        enemytest::Mark::Log().clear();
        Run([&](engine::Scene& s) {
            enemytest::EnemyBlueprint blueprint;
            blueprint.at = at;
            blueprint.dayTree = tree;
            game::EnemyActor& enemy = MakeEnemy(s, blueprint);
            Board(enemy).AddVariable<engine::SceneObject*>("player", &player->gameObject());
            if (extra) extra(s, enemy);
        });
        return *enemies[0];
    }
    static engine::Blackboard& Board(game::EnemyActor& enemy) {
        return *enemy.GetComponent<engine::Blackboard>();
    }
    static bool Logged(const std::string& line) {
        for (const std::string& l : enemytest::Mark::Log())
            if (l == line) return true;
        return false;
    }
    template <class F>
    int FramesUntil(F done, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Frame();
        }
        return -1;
    }
};

}  // namespace tasktest
