#include "game/world/TriggerDialogue.h"

#include "engine/platform/Log.h"
#include "game/actors/PlayerUI.h"
#include "game/world/LevelPlayer.h"

namespace game {

void TriggerDialogue::OnEnable() {
    id = SceneObjectId(gameObject());
    saveData = record_.Bind(id, false);
    if (saveData->isOn) gameObject().SetActive(false);
}

void TriggerDialogue::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() == InteractiveObject::kPlayerName) Do();
}

void TriggerDialogue::Do() {
    if (!saveData) {
        engine::Log::Warning(gameObject().name() +
                             ": the dialogue trigger has not been enabled yet; Do is ignored");
        return;
    }
    if (saveData->isOn) return;
    // Set before startEvent is raised, so a listener that calls Do again returns at the check
    // above.
    saveData->isOn = true;
    record_.Save();
    if (startEvent.HasListeners()) startEvent.Raise();

    if (!msg.empty()) {
        if (PlayerUI* player = LevelPlayer::Speech()) {
            // With three lines, 0 and 1 go without a callback and 2 carries End; a single line
            // skips the loop.
            for (std::size_t i = 0; i + 1 < msg.size(); ++i)
                player->ShowPlayerDialogue(msg[i], false, -1, {});
            // Owned by this component, which lives on while its object is inactive.
            player->ShowPlayerDialogue(msg.back(), false, -1, {*this, [this] { End(); }});
        } else {
            // Lines nobody can say count as dropped: the chain behind the trigger still goes on.
            engine::Log::Warning(gameObject().name() + ": no player to say the dialogue trigger's lines");
            End();
        }
    }
    gameObject().SetActive(false);
}

void TriggerDialogue::End() {
    if (endEvent.HasListeners()) endEvent.Raise();
}

}  // namespace game
