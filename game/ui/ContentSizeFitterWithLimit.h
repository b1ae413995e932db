#pragma once
// ContentSizeFitterWithLimit: a content size fitter that holds its rectangle to a largest width and
// height on the axes that are limited. Setting a limit through its property rebuilds the layout now.

#include "engine/scene/Handle.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ContentSizeFitterWithLimit : public engine::ui::ContentSizeFitter {
public:
    bool limitWidth = false;   // (editor)
    bool limitHeight = false;  // (editor)
    float maxWidth = 500;      // (editor) canvas units
    float maxHeight = 500;     // (editor) canvas units

    bool LimitWidth() const { return limitWidth; }
    void SetLimitWidth(bool v) {
        limitWidth = v;
        Rebuild();
    }
    float MaxWidth() const { return maxWidth; }
    void SetMaxWidth(float v) {
        maxWidth = v;
        Rebuild();
    }
    bool LimitHeight() const { return limitHeight; }
    void SetLimitHeight(bool v) {
        limitHeight = v;
        Rebuild();
    }
    float MaxHeight() const { return maxHeight; }
    void SetMaxHeight(float v) {
        maxHeight = v;
        Rebuild();
    }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    // The limits count as the fitter's settings: one set directly is laid out at the next frame.
    bool NoteLayoutInputs() override;
    // Without its rectangle found, nothing is limited.
    void RefreshSize();
    void RefreshWidth();
    void RefreshHeight();

protected:
    void Awake() override { Rebuild(); }

private:
    void Rebuild();

    engine::Handle<engine::ui::RectTransform> rect;  // its own, found on first need
    struct Limits {
        bool limitWidth, limitHeight;
        float maxWidth, maxHeight;
        bool operator==(const Limits&) const = default;
    };
    Limits seenLimits_{};
};

}  // namespace game
