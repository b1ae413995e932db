#include "game/items/ValueChangeCommand.h"

#include "game/core/Expand.h"

namespace game {

float ValueChangeCommand::valueFloat() const {
    if (!isSetFloat && isSetInt) return static_cast<float>(_valueInt);
    return _valueFloat;
}

void ValueChangeCommand::SetValueFloat(float value) {
    _valueFloat = value;
    isSetFloat = true;
}

std::int32_t ValueChangeCommand::valueInt() const {
    if (isSetInt || !isSetFloat) return _valueInt;
    // In double the sum is exact, so the rounding does not depend on float arithmetic.
    return Expand::SaturateToInt(static_cast<double>(_valueFloat) + 0.5);
}

void ValueChangeCommand::SetValueInt(std::int32_t value) {
    _valueInt = value;
    isSetInt = true;
}

}  // namespace game
