#pragma once
// EditorLoginReceiver: where the editor login panel hands the user's login, the editor login of the
// platform services above the interface (GM::editorLogin). The login service implements it.

#include "engine/io/JsonFwd.h"

namespace game {

class EditorLoginReceiver {
public:
    virtual ~EditorLoginReceiver() = default;
    // The login provider's report: a JSON object with at least the member "userId".
    virtual void OnLoginSuccess(const engine::json::Json& data) = 0;
};

}  // namespace game
