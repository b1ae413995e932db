#pragma once
// SetTempValueTask: sets or drops a temporary value change on the enemy's values, owned by `locker`
// when it holds an object, else by the process-wide default locker of `valueName`: tasks without a
// locker that name one stat replace each other's change on an enemy (each enemy keeps its own
// changes). With `isRevert` the owner's change is dropped; otherwise it becomes `valueName`
// `valueChangeType` `value`. Ends at once, or with `finishRevert` runs until the tree interrupts it;
// an interruption drops nothing (the next tree swap clears every temporary change).

#include <string>

#include "engine/ai/TreeParameter.h"
#include "engine/signal/OwnerToken.h"
#include "game/ai/EnemyTaskBase.h"
#include "game/items/ValueChangeCommand.h"

namespace game {

class SetTempValueTask : public EnemyTaskBase {
public:
    engine::TreeParameter<engine::Trackable*> locker;
    bool isRevert = false;
    ValueChangeType valueChangeType = ValueChangeType::add;
    std::string valueName;
    engine::TreeParameter<float> value;
    bool finishRevert = false;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

    // The default locker of `name`, made the first time it is asked for; kept for the process.
    static engine::OwnerToken DefaultLocker(const std::string& name);

protected:
    void OnStart() override;
};

}  // namespace game
