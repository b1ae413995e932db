#pragma once
// ValueBase: a component whose public fields are stats, found by name. Stats are never written for good:
// RefreshValue rebuilds them from the defaults recorded at Init, then applies the commands that
// GetAllCommand gives (equipment) and the temporary commands, at most one per owner, in that order:
// every add, then every multi, then every set. So a number stat is (default + adds) x multis unless a
// set names it, and the last set in that order wins.
//
// A derived class lists its public fields in Fields() with DAYNIGHT_VALUE_FIELD. Field kinds: 32-bit
// int, float, double, bool, text, and "other" (enumerations, lists, events), which no command changes.
// An empty text field counts as holding nothing: every command on it is refused.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/MultiBool.h"
#include "game/core/OwnerMap.h"
#include "game/items/ValueChangeCommand.h"
#include "game/items/ValueCommandParser.h"

namespace game {

class ValueBase;

enum class ValueKind { Int, Float, Double, Bool, Text, Other };

// One public field of a value component.
struct ValueField {
    std::string_view name;
    ValueKind kind;
    void* (*address)(ValueBase& owner);  // the field inside a component of the listing class

    template <class T>
    T& Of(ValueBase& owner) const {
        return *static_cast<T*>(address(owner));
    }
};

using ValueFieldTable = std::vector<ValueField>;

// A derived class's table: its base's fields, then its own.
inline ValueFieldTable ExtendFieldTable(const ValueFieldTable& base, std::initializer_list<ValueField> own) {
    ValueFieldTable t = base;
    t.insert(t.end(), own);
    return t;
}

namespace detail {
template <class M>
struct ValueMember;
template <class C, class T>
struct ValueMember<T C::*> {
    using Class = C;
    using Type = T;
};
template <class T>
constexpr ValueKind ValueKindOf() {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return ValueKind::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueKind::Text;
    else
        return ValueKind::Other;
}
}  // namespace detail

template <auto Member>
ValueField MakeValueField(std::string_view name) {
    using M = detail::ValueMember<decltype(Member)>;
    static_assert(std::is_base_of_v<ValueBase, typename M::Class>);
    return {name, detail::ValueKindOf<typename M::Type>(),
            [](ValueBase& owner) -> void* { return &(static_cast<typename M::Class&>(owner).*Member); }};
}

// The field entry of Class::field, named exactly as the member: the names are data of the item table.
#define DAYNIGHT_VALUE_FIELD(Class, field) ::game::MakeValueField<&Class::field>(#field)

class ValueBase : public engine::Component, public ValueCommandParser {
public:
    using DefaultValue = std::variant<std::int32_t, float, bool>;

    ValueBase() = default;
    // A copy takes the editor data; it is not initialised and holds no commands.

    // (editor) Fields left out of the recorded defaults, unless their name contains "_NotChange".
    // A field left out is not restored by a refresh, so its commands pile up on it.
    std::vector<std::string> dontRevertValueList;
    VoidNullFunction OnValueRefreshEvent;  // at the end of every refresh

    // Once per component, before the first parse or refresh: records the current values as defaults.
    void Init();
    // Records the current value of every int, float and bool field as its default.
    void InitDefaultField();
    void RevertValueToDefault();
    void RefreshValue();
    // The commands that every refresh applies before the temporary ones; none in the base.
    virtual const std::vector<ValueChangeCommand>* GetAllCommand() { return nullptr; }
    std::optional<DefaultValue> GetDefaultValue(std::string_view valueKey) const;

    // Sets the temporary command of `whoChangeValue`, replacing (in its place) any it had. The float
    // form writes the decimal form of the value, the int form the integer form. An empty owner is
    // refused with an error.
    void ChangeValueTemporary(std::string_view valueName, float value, ValueChangeType changeType,
                              const engine::OwnerToken& whoChangeValue, bool refreshValue);
    void ChangeValueTemporary(std::string_view valueName, std::int32_t value, ValueChangeType changeType,
                              const engine::OwnerToken& whoChangeValue, bool refreshValue);
    void ChangeValueTemporary(std::string_view valueName, float value, ValueChangeType changeType,
                              const engine::Trackable& whoChangeValue, bool refreshValue) {
        ChangeValueTemporary(valueName, value, changeType, whoChangeValue.Token(), refreshValue);
    }
    void ChangeValueTemporary(std::string_view valueName, std::int32_t value, ValueChangeType changeType,
                              const engine::Trackable& whoChangeValue, bool refreshValue) {
        ChangeValueTemporary(valueName, value, changeType, whoChangeValue.Token(), refreshValue);
    }
    bool GetValueTemporary(const engine::OwnerToken& whoChangeValue, ValueChangeCommand& cmd) const;
    // Drops the owner's temporary command; an owner without one changes nothing and refreshes nothing.
    void RevertValueTemporaty(const engine::OwnerToken& whoChangeValue, bool refreshValue);
    void RevertValueTemporaty(const engine::Trackable& whoChangeValue, bool refreshValue) {
        RevertValueTemporaty(whoChangeValue.Token(), refreshValue);
    }
    void ClearAllTemporaryValue();
    // The temporary commands in the order the refresh applies them.
    const OwnerMap<ValueChangeCommand>& TemporaryCommands() const { return ChangeValueTemporaryDic; }

    // Parses command text, one "name<op>value" per line, against this component's fields. Spaces are
    // removed; lines end at "\n" or "\r"; empty lines are skipped. The operator is the first of "+",
    // "*", "=", "-" found in the line ("-" is an add of the negated value); a line without one is
    // logged and skipped. The value is parsed by the field's kind: numbers with an optional sign, "."
    // and exponent, white space around them allowed; bools "true"/"false" in any case. Any other bad
    // line is logged (the line, then why) and throws ValueCommandError.
    std::vector<ValueChangeCommand> GetValueCommadByString(std::string_view dataStr) override;

    // This component's public fields, by name: the FieldTable() of its class.
    virtual const ValueFieldTable& Fields() const { return FieldTable(); }
    static const ValueFieldTable& FieldTable();
    const ValueField* FindField(std::string_view name) const;

private:
    void StoreTemporary(ValueChangeCommand cmd, bool refreshValue);
    void Collect(const ValueChangeCommand& cmd);
    void ParseLine(std::string_view line, std::vector<ValueChangeCommand>& out);
    void ApplyValueCmd(const ValueChangeCommand& data);
    ValueKind CurrentKind(const ValueField& field);
    // A speed-up percentage as a cooldown factor. Nothing calls it yet.
    static float Fast2Cd(float fast) { return 1 / (fast / 100 + 1); }

    engine::RunTime<std::vector<ValueChangeCommand>> setData;
    engine::RunTime<std::vector<ValueChangeCommand>> addData;
    engine::RunTime<std::vector<ValueChangeCommand>> multiData;
    engine::RunTime<bool> isInit;
    engine::RunTime<std::vector<std::pair<const ValueField*, DefaultValue>>> defaultValues;  // in field order
    engine::RunTime<OwnerMap<ValueChangeCommand>> ChangeValueTemporaryDic;
};

}  // namespace game
