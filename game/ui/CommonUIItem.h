#pragma once
// CommonUIItem: the generic list entry that panels clone for every row. Its slots are filled and read
// by the owning panel; a click on its button by pointer raises OnClickEvent with the entry, and the
// button becoming selected raises OnSelectEvent. The entry wires itself to its button once (when it
// is made, again before its first frame and on every enable, each time only the first counts); a
// clone wires itself to its own button.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class ButtonEx;
class ItemIcon;
class ToolConfig;
class CommonUIItem;

using NullCommonUIItemFunction = engine::Event<CommonUIItem&>;

class CommonUIItem : public engine::Component {
public:
    CommonUIItem() = default;
    // A copy takes the slots (inside a cloned tree, the clone's own parts) and is not wired yet.

    std::vector<engine::Handle<engine::ui::Image>> image;               // (editor)
    std::vector<engine::Handle<engine::ui::Text>> tmps;                 // (editor)
    std::vector<engine::Handle<engine::ui::Button>> buttons;            // (editor)
    std::vector<engine::Handle<engine::SceneObject>> gameObjects;       // (editor)
    std::vector<engine::Handle<engine::Component>> behaviours;          // (editor)
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;                // (editor)
    std::shared_ptr<ToolConfig> toolConfig;                             // declared; nothing sets or reads it
    engine::Handle<engine::Animator> anim;                              // (editor)
    engine::Handle<engine::ui::LayoutGroup> layoutGroup;                // (editor)
    std::vector<engine::Handle<engine::ui::LayoutGroup>> layoutGroups;  // (editor)
    std::vector<engine::Handle<ItemIcon>> itemIcons;                    // (editor)
    std::string message;                                                // free payload
    std::int32_t id = 0;                                                // free payload
    std::any objectValue;                                               // free payload
    engine::Handle<ButtonEx> button;                                    // (editor) the entry's main button
    NullCommonUIItemFunction OnClickEvent;   // with this entry, when `button` is clicked by pointer
    NullCommonUIItemFunction OnSelectEvent;  // with this entry, when `button` becomes selected

    engine::ui::RectTransform& rectTransform() const { return engine::ui::RectTransform::Of(gameObject()); }
    void Init();

protected:
    void Awake() override { Init(); }
    void OnEnable() override { Init(); }
    void Start() override { Init(); }

private:
    void OnButtonClick();
    void OnButtonSelect();

    engine::RunTime<bool> isInit;
};

}  // namespace game
