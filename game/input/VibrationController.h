#pragma once
// VibrationController: the scene's haptics helper. Creating it prepares the haptics facility and makes
// it the live controller; destroying it releases the facility.

#include "engine/scene/Scene.h"

namespace game {

class VibrationController : public engine::Component {
public:
    // The last created controller; reads empty once it is destroyed.
    static VibrationController* instance() { return instance_.Get(); }

    // Vibration is switched on; nothing in the game sets it.
    bool vibrate = false;

    // A light impact when vibration is on; otherwise nothing.
    void Impact();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Handle<VibrationController> instance_;
};

}  // namespace game
