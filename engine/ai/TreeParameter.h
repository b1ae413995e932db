#pragma once
// A task parameter that tree data either fixes as a constant or binds to a blackboard variable by
// name. Reading gives the constant or the variable's current value; writing writes the constant or
// the variable. A bound parameter whose blackboard is gone reads the type's neutral value; faults of
// the variable itself are the blackboard's to report. T is a variable type (see VariableTraits).

#include <string>
#include <utility>

#include "engine/ai/Blackboard.h"

namespace engine {

template <VariableKind T>
class TreeParameter {
    using Traits = VariableTraits<T>;

public:
    TreeParameter() = default;
    TreeParameter(T constant) : constant_(Traits::Write(constant)) {}  // NOLINT: defaults read as values

    T value() const {
        if (variable_.empty()) return Traits::Read(constant_);
        const Blackboard* bb = blackboard_.Get();
        return bb ? bb->GetValue<T>(variable_) : T{};
    }
    void SetValue(const T& v) {
        if (variable_.empty()) {
            constant_ = Traits::Write(v);
        } else if (Blackboard* bb = blackboard_.Get()) {
            bb->SetValue<T>(variable_, v);
        }
    }

    bool isBound() const { return !variable_.empty(); }
    // The bound variable's name; empty for a constant.
    const std::string& variableName() const { return variable_; }
    // Binds to `variable` of `blackboard`; an empty name makes the parameter a constant again.
    void Bind(std::string variable, Blackboard* blackboard) {
        variable_ = std::move(variable);
        blackboard_ = variable_.empty() ? nullptr : blackboard;
    }

private:
    typename Traits::Stored constant_{};
    std::string variable_;
    Handle<Blackboard> blackboard_;
};

}  // namespace engine
