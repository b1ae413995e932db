#pragma once
// AndroidBirge: the game's side of its brightness plugin, reached through the Java bridge. Created
// and owned by GM (GM::androidBirge), from its start-up to the end of the scene.

#include "engine/platform/JavaBridge.h"

namespace game {

class AndroidBirge {
public:
    engine::JavaObject androidObj;       // the plugin object; static calls go to its class
    engine::JavaObject androidActivity;  // the running activity, handed to the plugin

    // Makes the plugin object, reads the current activity and initialises the light sensor. On
    // Android a failing call goes on to the caller; elsewhere the start-up goes on without the
    // plugin (a warning is logged) and the brightness reads 60.
    void Init();
    // The current screen brightness, 60 in the editor or without the plugin. Called every frame.
    int GetScreenBrightness();
    // Ambient light in lux from the plugin; 0 without it.
    float GetAmbientLightLevel();

private:
    bool available_ = false;
};

}  // namespace game
