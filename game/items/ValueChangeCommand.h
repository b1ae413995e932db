#pragma once
// ValueChangeCommand: one change of a value component's field, named by the field's name. A small value
// type, copied wherever it is kept. Its value has an integer and a decimal form, so one command serves
// integer and decimal fields alike: reading a form that was never written derives it from the other.

#include <cstdint>
#include <string>

#include "engine/signal/OwnerToken.h"

namespace game {

// Values outside these three (from tree data) are carried but never applied.
enum class ValueChangeType : std::int32_t { add = 0, multi = 1, set = 2 };

class ValueChangeCommand {
public:
    std::string valueName;  // the field that the command changes

    // The decimal form; when only the integer form was written, that converted; 0 when neither was.
    float valueFloat() const;
    void SetValueFloat(float value);
    // The integer form; when only the decimal form was written, the integer part (toward zero,
    // saturated) of that plus 0.5.
    std::int32_t valueInt() const;
    void SetValueInt(std::int32_t value);

    bool valueBool = false;   // the value for a bool field
    std::string valueString;  // the value for a text field
    ValueChangeType type = ValueChangeType::add;
    engine::OwnerToken whoChangeValue;  // the owner of a temporary command; empty for parsed commands
    std::string valueOrg;               // the value as it stood in the command text, spaces removed

private:
    float _valueFloat = 0;
    bool isSetFloat = false;
    std::int32_t _valueInt = 0;
    bool isSetInt = false;
};

}  // namespace game
