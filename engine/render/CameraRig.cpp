#include "engine/render/CameraRig.h"
