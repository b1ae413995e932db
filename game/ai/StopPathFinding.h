#pragma once
// StopPathFinding: switches the enemy's path following off as it starts and again when it stops, so
// following is off both when it begins and when the tree interrupts it. Ends at once.

#include "game/ai/EnemyTaskBase.h"

namespace game {

class StopPathFinding : public EnemyTaskBase {
protected:
    void OnStart() override {
        Stop();
        EndAction();
    }
    void OnStop() override { Stop(); }

private:
    void Stop() const {
        if (EnemyController* c = Controller()) c->SetAIPathEnable(false);
    }
};

}  // namespace game
