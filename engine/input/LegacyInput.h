#pragma once
// The older axis-and-key input, read from the same virtual devices as the actions, as latched for
// the current frame. Axes: "Horizontal" (a/d, the left and right arrows, the left stick's x) and
// "Vertical" (w/s, the up and down arrows, the left stick's y); keys give -1, 0 or 1 (opposite keys
// cancel), the stick reads 0 within 0.19 of the centre, and the stronger of the two wins. Axes are
// not smoothed. An unknown axis name logs an error and reads 0.

#include <string_view>

#include "engine/input/InputDevice.h"

namespace engine::LegacyInput {

float GetAxis(std::string_view axisName);
float GetAxisRaw(std::string_view axisName);

// A key or a mouse button is held / went down in this frame.
bool anyKey();
bool anyKeyDown();

bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);

// Buttons: 0 left, 1 right, 2 middle; any other reads false.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

}  // namespace engine::LegacyInput
