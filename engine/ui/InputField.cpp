/*
 * Turns typed characters into text, label updates and events. A click or a submit goes to
 * ActivateInputField, which sets focused_ only when the field holds the selection; OnTextInput
 * then edits text_ one code point at a time and reports through Changed. Return, cancel and
 * deselection all end in DeactivateInputField, which raises onEndEdit only if an edit was running.
 */
#include "engine/ui/InputField.h"

#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void InputField::ShowText() const {
    if (Text* label = textComponent.Get()) label->text = text_;
}

void InputField::SetText(std::string text) {
    if (limit_ > 0) text.resize(utf8::PrefixBytes(text, static_cast<std::size_t>(limit_)));
    text_ = std::move(text);
    ShowText();
}

void InputField::SetCharacterLimit(int limit) {
    limit_ = limit > 0 ? limit : 0;
    SetText(text_);
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || focused_) return;
    if (!IsSelected()) Select();
    // The selection is asked again rather than assumed: if Select did not take, no edit starts.
    focused_ = IsSelected();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run: if one moves the selection away, OnDeselect comes back
    // here and the flag stops a second onEndEdit. The copy keeps the value steady if a listener
    // sets the text.
    focused_ = false;
    const std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData& data) {
    // While editing, the Return key ends the edit; a submit (which may be the space bar) is not a key
    // for the field.
    if (focused_) {
        data.Use();
        return;
    }
    ActivateInputField();
}

void InputField::OnCancel(BaseEventData& data) {
    if (!focused_) return;
    data.Use();
    DeactivateInputField();
}

void InputField::OnMove(AxisEventData& data) {
    if (focused_) {
        data.Use();
        return;
    }
    Selectable::OnMove(data);
}

void InputField::OnDeselect(BaseEventData& data) {
    Selectable::OnDeselect(data);
    DeactivateInputField();
}

void InputField::OnDisable() {
    focused_ = false;
}

void InputField::Changed() {
    ShowText();
    const std::string value = text_;
    onValueChanged.Invoke(value);
}

void InputField::OnTextInput(BaseEventData& data, std::string_view typed) {
    if (!focused_ || !IsActive() || !IsInteractable()) return;
    data.Use();
    // A listener raised by Changed may destroy the field or end the edit, so both are checked
    // before each character.
    const Handle<InputField> self(this);
    bool invalid = false;
    for (std::size_t pos = 0; pos < typed.size() && self && focused_;) {
        bool valid = true;
        const char32_t cp = utf8::Next(typed, pos, &valid);
        if (!valid) {
            invalid = true;
            continue;
        }
        if (cp == U'\n' || cp == U'\r') {
            DeactivateInputField();
            break;
        }
        if (cp == U'\b') {
            if (text_.empty()) continue;
            text_.resize(utf8::LastCodePointStart(text_));
            Changed();
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) continue;
        // Skips rather than stops: a full field still takes a later backspace or Return from the
        // same input.
        if (limit_ > 0 && utf8::CodePointCount(text_) >= static_cast<std::size_t>(limit_)) continue;
        utf8::Append(text_, cp);
        Changed();
    }
    if (invalid) Log::Error("InputField: typed bytes that are not UTF-8 were dropped");
}

}  // namespace engine::ui
