/*
 * Writes one animator bool on each start, choosing between name and hash by whether the name is
 * empty at that moment.
 */
#include "game/ai/MecanimSetBool.h"

#include "game/ai/TaskText.h"

namespace game {

void MecanimSetBool::DeclareParameters(engine::TaskParameters& p) {
    p.Add("parameter", parameter);
    p.Add("parameterHashID", parameterHashID);
    p.Add("setTo", setTo);
}

std::string MecanimSetBool::Label() const {
    // A bound name is displayed even while its value is empty, although OnStart would then use the
    // hash.
    const bool byHash = parameter.value().empty() && !parameter.isBound();
    return fmt::format("Mec.SetBool {} to {}", byHash ? DisplayText(parameterHashID) : DisplayText(parameter),
                       DisplayText(setTo));
}

void MecanimSetBool::OnStart() {
    // Fetched on each start because the model may have been swapped.
    anim = Anim();
    if (engine::Animator* a = anim.Get()) {
        const std::string name = parameter.value();
        if (name.empty())
            a->SetBool(static_cast<std::int32_t>(parameterHashID.value()), setTo.value());
        else
            a->SetBool(name, setTo.value());
    }
    EndAction();
}

}  // namespace game
