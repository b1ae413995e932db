#include "engine/physics2d/Collider2D.h"
