/*
 * Computes an object's stats from defaults plus change commands, with the fields found by name
 * through a table. Init keeps the starting values once; RefreshValue goes back to them, gathers
 * the commands of GetAllCommand and the temporary ones, and applies additions, then
 * multiplications, then settings. Temporary commands live in ChangeValueTemporaryDic, one for each
 * owner, and count from the next refresh on. GetValueCommadByString turns text such as "damage+5"
 * into commands without applying them.
 */
#include "game/actors/ValueBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"

namespace game {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kNoOperator = "未找到操作符";
constexpr std::string_view kNoKind = "未找到数据类型";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhiteSpace) - first + 1);
}

// An optional sign, then digits. The sign is split off first because from_chars takes no "+".
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::string_view s = Trim(text);
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    // from_chars would itself take a "-", so without this test "--5" would pass as 5.
    if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
    // 64 bits hold the magnitude 2147483648, which is in range only with a minus sign.
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // The whole text must be used up: "12abc" stops at "a" and is refused.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// An optional sign, then a finite decimal number ("inf" and "nan" are refused).
std::optional<float> ParseFloat(std::string_view text) {
    std::string_view s = Trim(text);
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    // Lets ".5" in and keeps a second sign, "inf" and "nan" away from from_chars.
    if (s.empty() || !(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) return std::nullopt;
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string_view s = Trim(text);
    const auto equalsIgnoringCase = [s](std::string_view word) {
        // Only the text is lowered, so word must be given in lower case.
        return std::equal(s.begin(), s.end(), word.begin(), word.end(),
                          [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The exception leaves GetValueCommadByString as well, so one bad line gives up the commands
// already read from the others.
[[noreturn]] void Refuse(std::string_view line, const std::string& why) {
    engine::Log::Error(line);
    engine::Log::Error(why);
    throw ValueCommandError(why);
}

}  // namespace

const ValueFieldTable& ValueBase::FieldTable() {
    // Built once, on the first call. defaultValues points into the table that Fields returns, so
    // such a table must outlive the values.
    static const ValueFieldTable table = {DAYNIGHT_VALUE_FIELD(ValueBase, dontRevertValueList),
                                          DAYNIGHT_VALUE_FIELD(ValueBase, OnValueRefreshEvent)};
    return table;
}

const ValueField* ValueBase::FindField(std::string_view name) const {
    for (const ValueField& f : Fields())
        if (f.name == name) return &f;
    return nullptr;
}

ValueKind ValueBase::CurrentKind(const ValueField& field) {
    // The kind depends on the content: a text field without text counts as Other, for which
    // ParseLine keeps the raw value unparsed and ApplyValueCmd changes nothing.
    if (field.kind == ValueKind::Text && field.Of<std::string>(*this).empty()) return ValueKind::Other;
    return field.kind;
}

void ValueBase::Init() {
    // A second run would take values already changed by commands as the defaults.
    if (isInit) return;
    InitDefaultField();
    isInit = true;
}

void ValueBase::InitDefaultField() {
    defaultValues.clear();
    for (const ValueField& f : Fields()) {
        if (f.kind != ValueKind::Int && f.kind != ValueKind::Float && f.kind != ValueKind::Bool) continue;
        const bool listed = std::find(dontRevertValueList.begin(), dontRevertValueList.end(), f.name) !=
                            dontRevertValueList.end();
        // A listed field gets no default, so a refresh does not reset it; with "_NotChange" in its
        // name it gets one all the same.
        if (listed && f.name.find("_NotChange") == std::string_view::npos) continue;
        switch (f.kind) {
            case ValueKind::Int:
                defaultValues.emplace_back(&f, f.Of<std::int32_t>(*this));
                break;
            case ValueKind::Float:
                defaultValues.emplace_back(&f, f.Of<float>(*this));
                break;
            default:
                defaultValues.emplace_back(&f, f.Of<bool>(*this));
                break;
        }
    }
}

void ValueBase::RevertValueToDefault() {
    for (const auto& [field, value] : defaultValues) {
        // Each default was stored with its field's own type, so decltype(v) picks the matching Of.
        // The init-capture is there because C++17 lambdas cannot capture a structured binding by
        // name.
        std::visit([this, field = field](auto v) { field->Of<decltype(v)>(*this) = v; }, value);
    }
}

std::optional<ValueBase::DefaultValue> ValueBase::GetDefaultValue(std::string_view valueKey) const {
    for (const auto& [field, value] : defaultValues)
        if (field->name == valueKey) return value;
    // Nothing for an unknown name, for a field without a default, or before Init.
    return std::nullopt;
}

void ValueBase::Collect(const ValueChangeCommand& cmd) {
    switch (cmd.type) {
        case ValueChangeType::add:
            addData.push_back(cmd);
            break;
        case ValueChangeType::multi:
            multiData.push_back(cmd);
            break;
        case ValueChangeType::set:
            setData.push_back(cmd);
            break;
    }
}

// Needs the defaults from Init: without them nothing is reset, and a second refresh adds the same
// commands on top again. The order of the three lists decides the result: a default of 10 with +5
// and *2 gives 30 whichever command came first, and a set of 7 then makes it 7.
void ValueBase::RefreshValue() {
    RevertValueToDefault();
    setData.clear();
    addData.clear();
    multiData.clear();
    if (const auto* all = GetAllCommand())
        for (const ValueChangeCommand& cmd : *all) Collect(cmd);
    // Temporary commands join behind the others, so of two sets on one field the temporary one is
    // applied last and wins.
    ChangeValueTemporaryDic.ForEach(
        [this](const engine::OwnerToken&, const ValueChangeCommand& cmd) { Collect(cmd); });
    for (const ValueChangeCommand& cmd : addData) ApplyValueCmd(cmd);
    for (const ValueChangeCommand& cmd : multiData) ApplyValueCmd(cmd);
    for (const ValueChangeCommand& cmd : setData) ApplyValueCmd(cmd);
    // Raised last, so that listeners read finished values.
    OnValueRefreshEvent.Raise();
}

void ValueBase::ApplyValueCmd(const ValueChangeCommand& data) {
    const ValueField* field = FindField(data.valueName);
    if (!field) {
        engine::Log::Error(
            fmt::format("no value field \"{}\": its change command is skipped", data.valueName));
        return;
    }
    const ValueChangeType t = data.type;
    if (t != ValueChangeType::add && t != ValueChangeType::multi && t != ValueChangeType::set) return;
    switch (CurrentKind(*field)) {
        case ValueKind::Int: {
            auto& v = field->Of<std::int32_t>(*this);
            // Widened so that neither sum nor product overflows: 2000000000 + 2000000000 is
            // 4000000000 in 64 bits and is stored as 2147483647.
            const std::int64_t n = data.valueInt();
            v = t == ValueChangeType::set ? data.valueInt()
                                          : Saturate(t == ValueChangeType::add ? v + n : v * n);
            return;
        }
        case ValueKind::Float: {
            auto& v = field->Of<float>(*this);
            v = t == ValueChangeType::add     ? v + data.valueFloat()
                : t == ValueChangeType::multi ? v * data.valueFloat()
                                              : data.valueFloat();
            return;
        }
        case ValueKind::Double: {
            auto& v = field->Of<double>(*this);
            const double x = data.valueFloat();
            v = t == ValueChangeType::add ? v + x : t == ValueChangeType::multi ? v * x : x;
            return;
        }
        case ValueKind::Bool:
            // A bool can only be set; add and multi leave the switch and end at the error log.
            if (t != ValueChangeType::set) break;
            field->Of<bool>(*this) = data.valueBool;
            return;
        case ValueKind::Text:
            if (t == ValueChangeType::multi) break;
            if (t == ValueChangeType::add)
                field->Of<std::string>(*this) += data.valueString;
            else
                field->Of<std::string>(*this) = data.valueString;
            return;
        case ValueKind::Other:
            break;
    }
    engine::Log::Error(kNoKind);
}

void ValueBase::StoreTemporary(ValueChangeCommand cmd, bool refreshValue) {
    // Reverting finds a change by its owner, so one without an owner could not be taken back by
    // itself.
    if (cmd.whoChangeValue.Empty()) {
        engine::Log::Error(
            fmt::format("a temporary change of \"{}\" without an owner is refused", cmd.valueName));
        return;
    }
    // One change for each owner, even across fields: an owner that changes "damage" and then
    // another value loses the first change.
    ChangeValueTemporaryDic.Remove(cmd.whoChangeValue);
    // Copied before the move below, which may empty cmd's own token.
    const engine::OwnerToken owner = cmd.whoChangeValue;
    ChangeValueTemporaryDic.Set(owner, std::move(cmd));
    if (refreshValue) RefreshValue();
}

// With refreshValue false the change waits for the next refresh, so several can be stored and
// worked out at once.
void ValueBase::ChangeValueTemporary(std::string_view valueName, float value, ValueChangeType changeType,
                                     const engine::OwnerToken& whoChangeValue, bool refreshValue) {
    ValueChangeCommand cmd;
    cmd.valueName = valueName;
    cmd.SetValueFloat(value);
    cmd.type = changeType;
    cmd.whoChangeValue = whoChangeValue;
    StoreTemporary(std::move(cmd), refreshValue);
}

void ValueBase::ChangeValueTemporary(std::string_view valueName, std::int32_t value,
                                     ValueChangeType changeType, const engine::OwnerToken& whoChangeValue,
                                     bool refreshValue) {
    ValueChangeCommand cmd;
    cmd.valueName = valueName;
    cmd.SetValueInt(value);
    cmd.type = changeType;
    cmd.whoChangeValue = whoChangeValue;
    StoreTemporary(std::move(cmd), refreshValue);
}

bool ValueBase::GetValueTemporary(const engine::OwnerToken& whoChangeValue, ValueChangeCommand& cmd) const {
    const ValueChangeCommand* found = ChangeValueTemporaryDic.Find(whoChangeValue);
    if (!found) return false;
    cmd = *found;
    return true;
}

void ValueBase::RevertValueTemporaty(const engine::OwnerToken& whoChangeValue, bool refreshValue) {
    // An owner without a change costs no refresh and raises no event.
    if (ChangeValueTemporaryDic.Remove(whoChangeValue) && refreshValue) RefreshValue();
}

void ValueBase::ClearAllTemporaryValue() {
    ChangeValueTemporaryDic.clear();
    RefreshValue();
}

std::vector<ValueChangeCommand> ValueBase::GetValueCommadByString(std::string_view dataStr) {
    std::string text;
    text.reserve(dataStr.size());
    // Spaces are dropped everywhere, inside text values too; tabs stay and are trimmed only around
    // numbers and bools.
    for (char c : dataStr)
        if (c != ' ') text += c;
    std::vector<ValueChangeCommand> out;
    const std::string_view all = text;
    for (std::size_t pos = 0; pos <= all.size();) {
        const std::size_t end = std::min(all.find_first_of("\r\n", pos), all.size());
        // A carriage return followed by a line feed leaves an empty piece between them, which is
        // skipped like an empty line.
        if (end > pos) ParseLine(all.substr(pos, end - pos), out);
        pos = end + 1;
    }
    return out;
}

void ValueBase::ParseLine(std::string_view line, std::vector<ValueChangeCommand>& out) {
    char op = 0;
    // The search goes by operator, not by position: "damage*-2" finds "*" first, so the "-" stays
    // in the value.
    for (char c : {'+', '*', '=', '-'}) {
        if (line.find(c) != std::string_view::npos) {
            op = c;
            break;
        }
    }
    if (!op) {
        // A line without an operator is only logged, while a bad name or value stops the whole
        // text.
        engine::Log::Info(std::string(kNoOperator) + std::string(line));
        return;
    }
    const std::size_t at = line.find(op);
    const std::string_view name = line.substr(0, at);
    std::string_view value = line.substr(at + 1);
    // Cuts at a repeated operator: "damage+5+3" yields 5. Without one, find gives npos and substr
    // keeps everything.
    value = value.substr(0, value.find(op));

    ValueChangeCommand cmd;
    cmd.valueName = name;
    cmd.valueOrg = value;
    // "-" becomes an add whose number is negated below: "damage-5" adds -5.
    cmd.type = op == '*' ? ValueChangeType::multi : op == '=' ? ValueChangeType::set : ValueChangeType::add;
    const ValueField* field = FindField(name);
    if (!field) Refuse(line, fmt::format("no value field \"{}\"", name));
    if (value.empty()) Refuse(line, fmt::format("no value after \"{}{}\"", name, op));
    const auto wrong = [&](std::string_view what) {
        Refuse(line, fmt::format("\"{}\" is not {} for \"{}\"", value, what, name));
    };
    switch (CurrentKind(*field)) {
        case ValueKind::Int:
            if (auto v = ParseInt(value))
                cmd.SetValueInt(*v);
            else
                wrong("a 32-bit integer");
            break;
        case ValueKind::Float:
        case ValueKind::Double:
            if (auto v = ParseFloat(value))
                cmd.SetValueFloat(*v);
            else
                wrong("a decimal number");
            break;
        case ValueKind::Bool:
            if (auto v = ParseBool(value))
                cmd.valueBool = *v;
            else
                wrong("true or false");
            break;
        case ValueKind::Text:
            cmd.valueString = value;
            break;
        case ValueKind::Other:
            break;
    }
    if (op == '-') {
        cmd.SetValueFloat(-cmd.valueFloat());
        cmd.SetValueInt(Saturate(-static_cast<std::int64_t>(cmd.valueInt())));
    }
    out.push_back(std::move(cmd));
}

}  // namespace game
