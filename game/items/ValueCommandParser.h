#pragma once
// ValueCommandParser: turns command text into change commands against the fields of one value
// component. The item table's command texts are parsed with the player's value component, which
// implements it.

#include <stdexcept>
#include <string_view>
#include <vector>

#include "game/items/ValueChangeCommand.h"

namespace game {

// A command text that cannot be parsed; the text's other lines are not parsed either.
class ValueCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ValueCommandParser {
public:
    virtual ~ValueCommandParser() = default;
    // One "name<op>value" command per line. A line that names no field of the component, or whose value
    // does not fit the field, is logged and throws ValueCommandError.
    virtual std::vector<ValueChangeCommand> GetValueCommadByString(std::string_view dataStr) = 0;
};

}  // namespace game
