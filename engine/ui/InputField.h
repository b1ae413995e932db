#pragma once
// InputField: a one-line text the user types into. A click, or a submit while it is selected, starts
// the edit (isFocused). While editing, typed characters go in (at most characterLimit code points
// when the limit is above 0; control characters other than "\b" are dropped), each change raising
// onValueChanged; "\b" deletes the last code point. The Return key ("\n"), a cancel, or the loss of
// the selection ends the edit and raises onEndEdit with the text. While editing, moves of the
// selection and submits are taken by the field. Setting the text from code raises nothing; it is
// cut to the limit. Deactivating the field drops the edit without an event. Typed bytes that are not
// valid UTF-8 are dropped with an error.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Text;

class InputField : public Selectable,
                   public PointerClickHandler,
                   public SubmitHandler,
                   public CancelHandler,
                   public TextInputHandler {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    // The label that shows the text; optional.
    Handle<Text> textComponent;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int characterLimit() const { return limit_; }
    // 0 (or below) is no limit; the text is cut to a new limit at once.
    void SetCharacterLimit(int limit);
    bool isFocused() const { return focused_; }
    // Starts the edit, selecting the field first.
    void ActivateInputField();
    // Ends the edit (raising onEndEdit) when one is running.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnTextInput(BaseEventData& data, std::string_view typed) override;

protected:
    void OnDisable() override;

private:
    void ShowText() const;
    void Changed();

    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace engine::ui
