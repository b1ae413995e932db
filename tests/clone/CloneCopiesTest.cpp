// Every kind of component whose copy is the default one: a clone of a template takes every field the
// template set (handles into the template's tree pointing at the clone's own parts) and starts its
// run-time state as a new component does.

#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/ai/Blackboard.h"
#include "engine/ai/DialogueTreeOwner.h"
#include "engine/ai/Task.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpriteRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/PlayerInput.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/BarImage.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/DamageNumber.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/AttackObject.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"
#include "game/actors/Loot.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/actors/ToolObject.h"
#include "game/actors/ValueBase.h"
#include "game/items/BagItemConfig.h"
#include "game/items/ItemConfigBase.h"
#include "game/onlineconfig/DownloadHandler.h"
#include "game/onlineconfig/InterfaceToOnlineConfigMng.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/CommonConfirmPanel.h"
#include "game/screens/DialogueOverlay.h"
#include "game/screens/EndStory.h"
#include "game/screens/FadeInPanel.h"
#include "game/screens/IconPanel.h"
#include "game/screens/InputPanel.h"
#include "game/screens/JoyRenderer.h"
#include "game/screens/MainUI.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/screens/ScreenTransition.h"
#include "game/ui/AutoScroll.h"
#include "game/ui/AutoSetNavIgnorUnactive.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CanvasFix.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/DiamondCountTip.h"
#include "game/ui/EditorLoginPanel.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/TextTipPanel.h"
#include "game/ui/UIActionInputModule.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"
#include "game/ui/UISelectFrame.h"
#include "game/world/SaveBuild.h"
#include "game/world/SceneSetup.h"
#include "game/world/ScreenLightListioner.h"
#include "game/world/TriggerDialogue.h"
#include "game/world/WaitFirstBrightnessSwitch.h"

using namespace engine;
using namespace game;

namespace {

// One line per field, "name=value". A handle names its object by the path under the root of the
// component's own tree ("in:Gun/Muzzle"), or by name when it points out of that tree.
class Fields {
public:
    // Keeps only the address of `home`, the root of the tree that the component belongs to. That
    // root must outlive this object, which the test ensures by keeping each tree alive while it
    // gathers the lines.
    explicit Fields(const SceneObject& home) : home_(&home) {}

    // Adds one line and returns the object itself, so that calls chain as f("a", x)("b", y). The
    // test compares two lists position by position, so a list function must write the same fields
    // in the same order whatever their values are.
    template <class V>
    Fields& operator()(const std::string& name, const V& value) {
        // A bool field isDie that is true gives "isDie=true"; a string field id holding dialogue_1
        // gives the name, an equals sign and the text in double quotes. The name in front makes a
        // failed comparison readable.
        lines.push_back(name + "=" + Show(value));
        return *this;
    }

    std::vector<std::string> lines;

private:
    // Turns an object into text that can be compared between two trees. A handle to the child Icon
    // of its own tree reads "in:Icon" in the template and in a correct clone, though these are two
    // different objects. A clone whose handle still points into the template reads "out:Icon" and
    // fails the comparison.
    std::string Place(const SceneObject* o) const {
        if (!o) return "none";
        std::string path;
        const Transform* t = &o->transform();
        // Climbs to the root and puts each name in front of the path gathered so far: for Muzzle
        // under Gun under the root, first "Muzzle", then "Gun/Muzzle". The loop ends at the object
        // without a parent, so the root's own name never enters the path.
        for (; t->Parent(); t = t->Parent()) path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
        // Compares addresses, not names, since the roots of the template and the clone can bear
        // the same name. Outside the tree just the object's own name is given, without a path.
        if (&t->gameObject() != home_) return "out:" + o->name();
        // The path is empty when the handle points at the root itself, which gets a mark of its
        // own so that the line does not end after "in:".
        return "in:" + (path.empty() ? std::string("<root>") : path);
    }
    // For things that a copy shares with its template, such as clips, configs and graphs. Two
    // lines are equal only when both fields point at the very same object, so a copy that made its
    // own duplicate would show another address.
    static std::string Address(const void* p) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        // Null gets a fixed word, because the text that %p gives for a null pointer differs
        // between C libraries.
        return p ? text : "null";
    }

    // These overloads take an exact type and so win over the general template further down.
    // Without this one a bool would go there as an arithmetic type and read 1 or 0.
    std::string Show(bool v) const { return v ? "true" : "false"; }
    std::string Show(const std::string& v) const { return '"' + v + '"'; }
    // Without this overload a C string would match the general template as a pointer, and its
    // address would be shown instead of its text.
    std::string Show(const char* v) const { return Show(std::string(v)); }
    // The parts go through the general template, whose std::to_string writes floating-point
    // numbers with six decimals: {3, 4} reads "3.000000,4.000000". Values that differ by less than
    // that look equal, so the table uses plainly different numbers.
    std::string Show(Vector2 v) const { return Show(v.x) + "," + Show(v.y); }
    std::string Show(Vector3 v) const { return Show(v.x) + "," + Show(v.y) + "," + Show(v.z); }
    std::string Show(const ItemWeight& v) const { return v.id + ":" + Show(v.weight); }
    std::string Show(const SubtitleDelays& v) const {
        return Show(v.characterDelay) + "," + Show(v.sentenceDelay) + "," + Show(v.commaDelay) + "," +
               Show(v.finalDelay);
    }
    // All the settings share one line, so changing a single one of them in the table is enough to
    // make the line differ from a new component's.
    std::string Show(const NavMeshSettings& v) const {
        return Show(v.agentRadius) + "," + Show(v.agentHeight) + "," + Show(v.maxClimb) + "," +
               Show(v.maxSlope) + "," + Show(v.cellSize) + "," + Show(v.cellHeight);
    }
    std::string Show(const ui::RectOffset& v) const {
        return Show(v.left) + "," + Show(v.right) + "," + Show(v.top) + "," + Show(v.bottom);
    }
    // The clip is shown by address, so a copy has to share it. Of the source only its presence is
    // told: " sounding" is added when there is one, and it does not say which.
    std::string Show(const AudioObject& v) const {
        return Address(v.audioClip.get()) + " volume " + Show(v.volume) + " speed " + Show(v.speed) +
               (v.audioSource ? " sounding" : "");
    }
    // Just an int can be read back out of the std::any; a value of another type reads "other" and
    // an any without a value "empty". Although std::any can be built from almost any type, other
    // fields do not land here by conversion, because the general template matches them exactly.
    std::string Show(const std::any& v) const {
        const int* i = std::any_cast<int>(&v);
        return i ? Show(*i) : (v.has_value() ? "other" : "empty");
    }
    // Shows the combined result, not which tokens hold it.
    std::string Show(const MultiBool& v) const { return Show(v.Value()); }
    // The fallback for types without an overload of their own. The wrappers below (RunTime,
    // ShapeSetting, Handle, the smart pointers, optional, vector) are more specialized templates,
    // so the compiler prefers them to this one.
    template <class V>
    std::string Show(const V& v) const {
        // Enums are tested first as they are not arithmetic types, and a scoped one has no
        // std::to_string. The assert in the last branch depends on V, so it fires only when a
        // field of an unknown type is really passed: such a field stops the build until it gets an
        // overload.
        if constexpr (std::is_enum_v<V>)
            return std::to_string(static_cast<long long>(v));
        else if constexpr (std::is_arithmetic_v<V>)
            return std::to_string(v);
        else if constexpr (std::is_pointer_v<V>)
            return Address(v);
        else
            static_assert(sizeof(V) == 0, "no way to show this field");
    }
    // Looks through the wrapper, so a RunTime member holding true and a plain bool that is true
    // give the same text.
    template <class V, auto Start>
    std::string Show(const RunTime<V, Start>& v) const {
        return Show(v.value());
    }
    template <class V>
    std::string Show(const ShapeSetting<V>& v) const {
        return Show(v.get());
    }
    // A handle to a component is shown by the place of the object that carries it. Two components
    // on one object therefore read alike, which is why the table puts its handle targets on
    // separate, differently named children.
    template <class V>
    std::string Show(const Handle<V>& h) const {
        if (!h) return "none";
        if constexpr (std::is_same_v<V, SceneObject>)
            return Place(h.Get());
        else
            return Place(&h->gameObject());
    }
    // Shared ownership is compared by identity: the copy must hold the same object as the
    // template, not an equal one.
    template <class V>
    std::string Show(const std::shared_ptr<V>& p) const {
        return Address(p.get());
    }
    template <class V>
    std::string Show(const std::unique_ptr<V>& p) const {
        return Address(p.get());
    }
    // Tells only whether there is a value. Its content is not compared, so a default one is enough
    // to mark a field in the table.
    template <class V>
    std::string Show(const std::optional<V>& v) const {
        return v ? "set" : "unset";
    }
    // Each element ends with a semicolon: an empty list reads "[]" and two strings read as both
    // quoted texts, each followed by ";". The order counts, so a copy that reorders a list is
    // noticed.
    template <class V>
    std::string Show(const std::vector<V>& v) const {
        std::string out = "[";
        for (const V& e : v) out += Show(e) + ";";
        return out + "]";
    }

    // Not owned; it serves only as the identity that Place compares with.
    const SceneObject* home_;
};

// A child of `root` carrying a T, for the handles of a template to point at.
template <class T>
T& Part(SceneObject& root, const std::string& name) {
    // The component goes on a child object and not on the root, which keeps the component under
    // test the first one on its root, where the test looks for it. The child's name is what a
    // handle to the part later reads as: "in:" followed by `name`.
    return root.scene().CreateObject(name, &root.transform()).AddComponent<T>();
}
// A bare object for handles that want an object or its transform and no component.
SceneObject& Child(SceneObject& root, const std::string& name) {
    return root.scene().CreateObject(name, &root.transform());
}

// Makes a new clip at each call, so two sounds of one component have different addresses as well
// as the volumes given here. A copy that mixed up two audio fields would show it in both.
AudioObject Sound(float volume) {
    AudioObject a;
    a.audioClip = std::make_shared<AudioClip>("clip", 1.0f);
    a.volume = volume;
    a.speed = 2;
    return a;
}

// A task for the trees of a template, which never run.
class Idle : public ActionTask {};

// One row of the table: a component type with its functions hidden behind the common Component
// base, so that a single loop can test them all. Every function of a row must be about the same
// concrete type, since they cast back to it without a check.
struct Kind {
    // Names the row in failure messages and is also the name given to both prototypes built from
    // it.
    std::string name;
    // Adds the component to the root and returns a reference to it; the object owns it, so the
    // reference holds only as long as its tree.
    std::function<Component&(SceneObject& root)> add;
    std::function<void(Component&, SceneObject& root)> set;  // editor fields and public run-time state
    // Lists the fields that a clone must take from the template. Each line must differ between the
    // set component and a new one, or the test fails, as a field that was never set would prove
    // nothing about the copy.
    std::function<void(Fields&, const Component&)> editor;
    // Lists the state that a clone must not take: its lines have to equal those of a new
    // component. Unlike the editor list, it is enough that one of its lines differs in the
    // template.
    std::function<void(Fields&, const Component&)> runTime;
    bool runTimeSet = true;  // `set` gives the run-time state listed values of its own
};

// For run-time state that only a running object has (read through its getters), which a template
// cannot be given.
constexpr bool kNotInTemplates = false;

// Builds a row from functions that take the concrete type T, and wraps them in ones that take a
// Component. T is always named by the caller, so lambdas and plain functions, even ones that take
// a base class of T, convert to the std::function parameters.
template <class T>
Kind K(std::string name, std::function<void(T&, SceneObject&)> set,
       std::function<void(Fields&, const T&)> editor, std::function<void(Fields&, const T&)> runTime = {},
       bool runTimeSet = true) {
    Kind k;
    k.runTimeSet = runTimeSet;
    k.name = std::move(name);
    k.add = [](SceneObject& root) -> Component& { return root.AddComponent<T>(); };
    // The wrappers capture the functions by value, because they are called long after the
    // parameters of this function are gone. The static_cast holds because `add` of the same row
    // made the component as a T.
    k.set = [set](Component& c, SceneObject& root) { set(static_cast<T&>(c), root); };
    k.editor = [editor](Fields& f, const Component& c) { editor(f, static_cast<const T&>(c)); };
    k.runTime = [runTime](Fields& f, const Component& c) {
        // A row without run-time state passes no function, and calling an empty std::function
        // would throw. Such a row gives no lines, so its run-time comparison is between two empty
        // lists.
        if (runTime) runTime(f, static_cast<const T&>(c));
    };
    return k;
}

// The fields that every panel inherits.
void SetPanel(UIPanelBase& p, SceneObject& root) {
    // The values are chosen to differ from those of a new panel, which is why some flags are set
    // to true and cantUnSelect to false. If a default in UIPanelBase changes to one of these
    // values, the rows of all panels fail until this function is changed too.
    p.isTopPanel = true;
    p.defaultSelected = &Part<ui::Button>(root, "Default");
    p.cantUnSelect = false;
    p.canClose = true;
    p.backGroundForTween = &Part<ui::Image>(root, "Back");
    p.canvasGroupForTween = &Part<ui::CanvasGroup>(root, "Group");
    p.contentForTween = &Part<ui::RectTransform>(root, "Content");
    // From here on the members are run-time state, which PanelRunTime lists and a clone must start
    // without.
    p.IsRegisterEvent = true;
    p.isAniming = true;
    // The same button as defaultSelected, with opposite expectations: in the clone the editor
    // field follows to the clone's own "in:Default", while this member must read as it does in a
    // new panel.
    p.currentSelectableObject = p.defaultSelected;
}
// Takes the base class, so each panel's row calls it first and then adds its own fields. A new
// editor field of UIPanelBase belongs here and in SetPanel together: listed without being set, it
// would fail every panel's row.
void PanelEditor(Fields& f, const UIPanelBase& p) {
    f("isTopPanel", p.isTopPanel)("defaultSelected", p.defaultSelected)("cantUnSelect", p.cantUnSelect);
    f("canClose", p.canClose)("backGroundForTween", p.backGroundForTween);
    f("canvasGroupForTween", p.canvasGroupForTween)("contentForTween", p.contentForTween);
}
void PanelRunTime(Fields& f, const UIPanelBase& p) {
    f("IsRegisterEvent", p.IsRegisterEvent)("isAniming", p.isAniming);
    // The opening order can only be read, and SetPanel leaves it alone. It is listed so that the
    // copy is still compared with a new panel.
    f("currentSelectableObject", p.currentSelectableObject)("openedOrder", p.OpenedOrder());
}

// Shared by the rows of ActorBase, PlayerActor and EnemyActor. Rows that call it must not reuse
// the part names Value, Model, Controller and Mesh, or two handles to different parts would read
// the same.
void SetActor(ActorBase& a, SceneObject& root) {
    a.actorValue = &Part<ActorValue>(root, "Value");
    a.actorRenderer = &Part<ActorRenderer>(root, "Model");
    // An EnemyController serves as the target here; the line shows only the place of its object,
    // not its type.
    a.actorController = &Part<EnemyController>(root, "Controller");
    // From here on the members are run-time state, listed in ActorRunTime.
    a.currentHealth = 7;
    // The actor holds its own invincibility, as a running effect would. A clone that kept it could
    // not be hurt, and nothing would be there to release it.
    a.invincible.Add(a.Token());
    a.isDie = true;
    // The list is run-time state although its handle points into the tree: the clone must have the
    // list of a new actor and not the template's entry, not even one turned to its own part.
    a.meshRenderers.emplace_back(&Part<MeshRenderer>(root, "Mesh"));
    a.lastHitTime = 3;
    // An empty message is enough, as the line tells only whether there is one.
    a.lastHitMessage = HitMessage{};
}
void ActorEditor(Fields& f, const ActorBase& a) {
    f("actorValue", a.actorValue)("actorRenderer", a.actorRenderer)("actorController", a.actorController);
}
void ActorRunTime(Fields& f, const ActorBase& a) {
    f("currentHealth", a.currentHealth)("invincible", a.invincible)("isDie", a.isDie);
    f("meshRenderers", a.meshRenderers)("lastHitTime", a.lastHitTime)("lastHitMessage", a.lastHitMessage);
}

// The table of all tested kinds. A new kind gets a row that sets each editor field to a value
// unlike its default and lists it; a field missing from the lists is not checked at all. Within a
// row, each part gets a name of its own, so that a handle to the wrong part reads differently.
std::vector<Kind> Kinds() {
    std::vector<Kind> k;
    // ---- engine ----
    k.push_back(K<Blackboard>(
        "Blackboard", [](Blackboard& b, SceneObject&) { b.AddVariable("speed", 3.0f); },
        [](Fields& f, const Blackboard& b) {
            // A new blackboard has no "speed", so its presence is asked first. Both cases give one
            // line, 3.000000 against 0.000000, which keeps the two lists equally long as the test
            // demands.
            f("speed", b.Has("speed") ? b.GetValue<float>("speed") : 0.0f);
        }));
    k.push_back(K<DialogueTreeOwner>(
        "DialogueTreeOwner",
        [](DialogueTreeOwner& d, SceneObject&) {
            // The graph is compared by address, so the clone has to use the same parsed tree as
            // the template and not a second one.
            d.SetGraph(DialogueTree::Parse(R"({"nodes": [{"type": "Say", "text": "hi"}]})", "clone test"));
        },
        [](Fields& f, const DialogueTreeOwner& d) { f("graph", d.graph()); },
        [](Fields& f, const DialogueTreeOwner& d) {
            // The template never starts the dialogue, so all three lines read as in a new
            // component. The flag at the end of the row tells the test not to expect a difference.
            f("isRunning", d.isRunning())("isPaused", d.isPaused())("runningGraph", d.runningGraph());
        },
        kNotInTemplates));
    k.push_back(K<ui::EventSystem>(
        "EventSystem",
        [](ui::EventSystem& e, SceneObject&) {
            e.sendNavigationEvents = false;
            e.repeatDelay = 2;
            e.repeatRate = 3;
            e.moveDeadzone = 0.25f;
            e.dragThreshold = 4;
        },
        [](Fields& f, const ui::EventSystem& e) {
            f("sendNavigationEvents", e.sendNavigationEvents)("repeatDelay", e.repeatDelay);
            f("repeatRate", e.repeatRate)("moveDeadzone", e.moveDeadzone)("dragThreshold", e.dragThreshold);
        },
        [](Fields& f, const ui::EventSystem& e) {
            f("selected", e.currentSelectedGameObject())("selecting", e.alreadySelecting());
        },
        kNotInTemplates));
    k.push_back(K<ui::Canvas>(
        "Canvas",
        [](ui::Canvas& c, SceneObject&) {
            c.referenceResolution = {800, 600};
            c.sortingOrder = 4;
            // Set through a method, yet listed among the editor fields: a clone must keep the
            // factor 2.
            c.SetScaleFactor(2);
        },
        [](Fields& f, const ui::Canvas& c) {
            f("referenceResolution", c.referenceResolution)("sortingOrder", c.sortingOrder);
            f("scaleFactor", c.scaleFactor());
        }));
    k.push_back(K<ui::HorizontalLayoutGroup>(
        "HorizontalLayoutGroup",
        [](ui::HorizontalLayoutGroup& g, SceneObject&) {
            // Four different numbers, so a copy that swapped two sides would give another line.
            // The vectors in other rows use different parts for the same reason where a mix-up
            // could hide.
            g.padding = {1, 2, 3, 4};
            g.childAlignment = ui::TextAnchor::MiddleCenter;
            g.spacing = 5;
        },
        [](Fields& f, const ui::HorizontalLayoutGroup& g) {
            f("padding", g.padding)("childAlignment", g.childAlignment)("spacing", g.spacing);
        }));
    k.push_back(K<ParticleSystem>(
        "ParticleSystem", [](ParticleSystem& p, SceneObject&) { p.playOnAwake = false; },
        [](Fields& f, const ParticleSystem& p) { f("playOnAwake", p.playOnAwake); },
        [](Fields& f, const ParticleSystem& p) { f("playing", p.isPlaying())("playCount", p.playCount()); },
        kNotInTemplates));
    k.push_back(K<DamageNumber>(
        "DamageNumber",
        [](DamageNumber& d, SceneObject&) {
            // The component has no editor fields to list, so this row is only about the count:
            // spawning in the template must change it, and the clone must start from a new
            // component's count.
            d.Spawn({1, 2, 3}, 9);
        },
        [](Fields&, const DamageNumber&) {},
        [](Fields& f, const DamageNumber& d) { f("spawnCount", d.spawnCount()); }));
    k.push_back(K<PlayerInput>(
        "PlayerInput",
        [](PlayerInput& p, SceneObject&) {
            // An asset without maps will do, since the line shows just its address: the clone has
            // to refer to the same asset.
            p.actions = InputActionAsset::FromJson(R"({"name": "Player", "maps": []})");
            p.defaultControlScheme = "Keyboard";
            p.neverAutoSwitchControlSchemes = true;
        },
        [](Fields& f, const PlayerInput& p) {
            f("actions", p.actions)("defaultControlScheme", p.defaultControlScheme);
            f("neverAutoSwitchControlSchemes", p.neverAutoSwitchControlSchemes);
        },
        [](Fields& f, const PlayerInput& p) { f("scheme", p.currentControlScheme()); }, kNotInTemplates));
    k.push_back(K<NavMeshSurface>(
        "NavMeshSurface",
        [](NavMeshSurface& n, SceneObject&) {
            n.center = {1, 2, 3};
            n.size = {4, 5, 6};
            n.layerMask = 3;
            // One changed setting makes the whole "settings" line differ; the others keep their
            // defaults and are compared along with it.
            n.settings.agentRadius = 0.7f;
        },
        [](Fields& f, const NavMeshSurface& n) {
            f("center", n.center)("size", n.size)("layerMask", n.layerMask)("settings", n.settings);
        }));
    k.push_back(K<BoxCollider>(
        "BoxCollider",
        [](BoxCollider& b, SceneObject&) {
            b.isTrigger = true;
            b.center = {1, 1, 1};
            b.size = {2, 3, 4};
        },
        [](Fields& f, const BoxCollider& b) {
            // Whether the collider is in the physics world is listed apart, as run-time state that
            // a template cannot be given.
            f("isTrigger", b.isTrigger)("center", b.center)("size", b.size);
        },
        [](Fields& f, const BoxCollider& b) { f("inWorld", b.inWorld()); }, kNotInTemplates));
    k.push_back(K<CharacterController>(
        "CharacterController",
        [](CharacterController& c, SceneObject&) {
            c.isTrigger = true;
            c.radius = 0.25f;
            c.height = 3;
        },
        [](Fields& f, const CharacterController& c) {
            f("isTrigger", c.isTrigger)("radius", c.radius)("height", c.height);
        },
        [](Fields& f, const CharacterController& c) { f("grounded", c.isGrounded()); }, kNotInTemplates));

    // Copied by hand, as their copies also enter them in their lists; the table keeps their fields honest.
    k.push_back(K<AudioSource>(
        "AudioSource",
        [](AudioSource& a, SceneObject&) {
            a.clip = std::make_shared<AudioClip>("clip", 5.0f);
            a.volume = 0.5f;
            a.pitch = 2;
            a.panStereo = -1;
            a.loop = true;
            // The play position is run-time state: the template stands at 2 and the clone must
            // stand where a new source does. Nothing is played, so the "playing" line is the same
            // in the template and the time alone makes the difference that the test asks for.
            a.SetTime(2);
        },
        [](Fields& f, const AudioSource& a) {
            f("clip", a.clip)("volume", a.volume)("pitch", a.pitch)("panStereo", a.panStereo)("loop", a.loop);
        },
        [](Fields& f, const AudioSource& a) { f("time", a.time())("playing", a.isPlaying()); }));
    k.push_back(K<BehaviourTreeOwner>(
        "BehaviourTreeOwner",
        [](BehaviourTreeOwner& b, SceneObject&) {
            // Registers the task under the name that the JSON below uses, before it is parsed. The
            // EnemyController row does the same for itself, so neither row relies on its place in
            // the table.
            TaskRegistry::Register<Idle>("Idle");
            b.repeat = false;
            b.SetGraph(BehaviourTree::Parse(
                R"({"root": {"type": "Sequence", "children": [{"task": "Idle"}]}})", "t"));
        },
        [](Fields& f, const BehaviourTreeOwner& b) { f("repeat", b.repeat)("graph", b.graph()); },
        [](Fields& f, const BehaviourTreeOwner& b) { f("running", b.isRunning()); }, kNotInTemplates));
    k.push_back(K<Animator>(
        "Animator",
        [](Animator& a, SceneObject&) {
            a.runtimeAnimatorController = std::make_shared<AnimatorController>();
            a.speed = 2;
        },
        [](Fields& f, const Animator& a) {
            f("runtimeAnimatorController", a.runtimeAnimatorController)("speed", a.speed);
        }));
    k.push_back(K<MeshRenderer>(
        "MeshRenderer",
        [](MeshRenderer& m, SceneObject&) {
            m.SetSharedMaterial(std::make_shared<Material>("Standard"));
            // Writing through material() is what gives the renderer a material of its own here;
            // the "ownMaterial" line must differ from a new renderer's. It comes after the shared
            // material is set, so that both are present when the clone is made.
            m.material().name = "own";
        },
        [](Fields& f, const MeshRenderer& m) {
            f("sharedMaterial", m.sharedMaterial())("ownMaterial", m.HasOwnMaterial());
            // A new renderer may show no material, so the pointer is checked before its name is
            // read. The name is shown instead of the address because a clone may hold its own
            // material as a separate object that has the same name.
            f("shownMaterial", m.ShownMaterial() ? m.ShownMaterial()->name : std::string());
        }));

    // ---- actors ----
    k.push_back(K<ValueBase>(
        "ValueBase", [](ValueBase& v, SceneObject&) { v.dontRevertValueList = {"speed"}; },
        [](Fields& f, const ValueBase& v) { f("dontRevertValueList", v.dontRevertValueList); },
        [](Fields& f, const ValueBase& v) { f("temporary", v.TemporaryCommands().size()); },
        kNotInTemplates));
    // The shared actor functions serve as the whole row, so ActorBase is also checked without the
    // additions of its subclasses.
    k.push_back(K<ActorBase>("ActorBase", SetActor, ActorEditor, ActorRunTime));
    k.push_back(K<PlayerActor>(
        "PlayerActor",
        [](PlayerActor& p, SceneObject& root) {
            SetActor(p, root);
            p.attackParent = &Child(root, "Attack").transform();
            p.hitImpulseSource = &Part<CameraImpulseSource>(root, "Shake");
            p.hitAudio = Sound(0.5f);
            p.playerUI = &Part<PlayerUI>(root, "Speech");
            p.dieCamera = &Child(root, "DieCamera");
            // Another volume than hitAudio, and another clip too, so the two sounds cannot be
            // taken for each other.
            p.dieAudio = Sound(0.25f);
            p.saveData = std::make_shared<PlayerSaveData>();
            // Only the number of tools is listed, so one entry under the default cell is enough.
            // The handle in it is not compared.
            p.allTools.Set(EquipCellType{}, &Part<ToolObject>(root, "Tool"));
        },
        [](Fields& f, const PlayerActor& p) {
            ActorEditor(f, p);
            f("attackParent", p.attackParent)("hitImpulseSource", p.hitImpulseSource)("hitAudio", p.hitAudio);
            f("playerUI", p.playerUI)("dieCamera", p.dieCamera)("dieAudio", p.dieAudio);
        },
        [](Fields& f, const PlayerActor& p) {
            // The inherited run-time state goes first and the player's own follows, the same split
            // as in the editor list.
            ActorRunTime(f, p);
            f("saveData", p.saveData)("allTools", p.allTools.size());
        }));
    k.push_back(K<EnemyActor>(
        "EnemyActor",
        [](EnemyActor& e, SceneObject& root) {
            SetActor(e, root);
            e.hpBar = &Part<BarImage>(root, "Bar");
            e.isActive = false;
            e.lookAtVelocity = true;
            e.isBoss = true;
            e.dayDropConfigs = {ItemWeight("木头", 2)};
            e.nightDropConfigs = {ItemWeight("石头", 3)};
            e.attackObjects = {&Part<AttackObject>(root, "Bite")};
            e.warningAnim = &Part<Animator>(root, "Warning");
            // Static because the actor keeps just the address: the record must still exist after
            // this function has returned, when the lines are read and the clone is made.
            static EnemySaveData record;
            e.saveData = &record;
            // The identity of an actor is run-time state, like its save record: a clone must not
            // answer to the template's id or write to its record.
            e.actorId = "enemy_1_2";
        },
        [](Fields& f, const EnemyActor& e) {
            ActorEditor(f, e);
            f("hpBar", e.hpBar)("isActive", e.isActive)("lookAtVelocity", e.lookAtVelocity)("isBoss",
                                                                                            e.isBoss);
            f("dayDropConfigs", e.dayDropConfigs)("nightDropConfigs", e.nightDropConfigs);
            f("attackObjects", e.attackObjects)("warningAnim", e.warningAnim);
        },
        [](Fields& f, const EnemyActor& e) {
            ActorRunTime(f, e);
            f("saveData", e.saveData)("actorId", e.actorId);
        }));
    k.push_back(K<Loot>(
        "Loot",
        [](Loot& l, SceneObject& root) {
            l.upwardsForce = 1;
            l.gravity = -2;
            l.parabolicDuration = 3;
            l.getAudio = Sound(0.5f);
            l.spriteRenderer = &Part<SpriteRenderer>(root, "Icon");
            // A handle into the template's own tree that is nevertheless run-time state: the clone
            // must hold what a new loot holds here and not a handle to its own "Player" child.
            l.playerTrans = &Child(root, "Player").transform();
            l.velocity = {1, 2, 3};
            // A new loot starts out falling, so false is the value that differs.
            l.isFalling = false;
            l.startPos = {4, 5, 6};
            l.lastIconPath = "icon";
            l.config = std::make_shared<BagItemConfig>();
        },
        [](Fields& f, const Loot& l) {
            f("upwardsForce", l.upwardsForce)("gravity", l.gravity)("parabolicDuration", l.parabolicDuration);
            f("getAudio", l.getAudio)("spriteRenderer", l.spriteRenderer);
        },
        [](Fields& f, const Loot& l) {
            f("playerTrans", l.playerTrans)("velocity", l.velocity)("isFalling", l.isFalling);
            f("startPos", l.startPos)("lastIconPath", l.lastIconPath)("config", l.config);
        }));
    k.push_back(K<PlayerController>(
        "PlayerController",
        [](PlayerController& p, SceneObject& root) {
            p.attackDirTip = &Child(root, "Tip").transform();
            p.rushEfx = &Part<ParticleSystem>(root, "Rush");
            p.rushEfxRenderer = &Part<ParticleSystemRenderer>(root, "RushRenderer");
            p.rushAudio = Sound(0.5f);
            // Two entries check the order as well as the targets: the line reads
            // "[in:Swing1;in:Swing2;]" in the template and must read the same in the clone.
            p.attackObjects = {&Part<AttackObject>(root, "Swing1"), &Part<AttackObject>(root, "Swing2")};
            p.shakeSource = &Part<CameraImpulseSource>(root, "Shake");
            p.lastAttackTime = 4;
        },
        [](Fields& f, const PlayerController& p) {
            f("attackDirTip", p.attackDirTip)("rushEfx", p.rushEfx)("rushEfxRenderer", p.rushEfxRenderer);
            f("rushAudio", p.rushAudio)("attackObjects", p.attackObjects)("shakeSource", p.shakeSource);
        },
        [](Fields& f, const PlayerController& p) {
            f("lastAttackTime", p.lastAttackTime)("isRushing", p.IsRushing());
            // Never set by this row; it is listed to compare the clone with a new controller.
            f("currentInteractiveObj", p.currentInteractiveObj);
        }));
    k.push_back(K<EnemyController>(
        "EnemyController",
        [](EnemyController& e, SceneObject& root) {
            TaskRegistry::Register<Idle>("Idle");
            e.aiPath = &Part<NavMeshAgent>(root, "Agent");
            e.onlyOneBehavior = true;
            // The day and night trees are parsed separately, so they have different addresses and
            // a copy that exchanged them would be noticed.
            e.behaviorTreeDay = BehaviourTree::Parse(
                R"({"root": {"type": "Sequence", "children": [{"task": "Idle"}]}})", "day");
            e.behaviorTreeNight = BehaviourTree::Parse(
                R"({"root": {"type": "Selector", "children": [{"task": "Idle"}]}})", "night");
            e.behaviorTree = &Part<BehaviourTreeOwner>(root, "Brain");
            e.aiPathEnable = true;
            e.initPosition = {1, 2, 3};
            e.isInit = true;
            // The target of the path is run-time state, while the agent and the behaviour tree
            // above are editor fields; all of them point into the same tree, but only the latter
            // are to be carried over to the clone.
            e.aiPathTarget = &Child(root, "Target").transform();
            e.lastChangeAIPathEnableTime = 5;
        },
        [](Fields& f, const EnemyController& e) {
            f("aiPath", e.aiPath)("onlyOneBehavior", e.onlyOneBehavior)("behaviorTreeDay", e.behaviorTreeDay);
            f("behaviorTreeNight", e.behaviorTreeNight)("behaviorTree", e.behaviorTree);
        },
        [](Fields& f, const EnemyController& e) {
            f("aiPathEnable", e.aiPathEnable)("initPosition", e.initPosition)("isInit", e.isInit);
            f("enemyActor", e.enemyActor)("aiPathTarget", e.aiPathTarget);
            f("lastChangeAIPathEnableTime", e.lastChangeAIPathEnableTime);
        }));

    // ---- interface ----
    k.push_back(K<UIManager>(
        "UIManager",
        [](UIManager& u, SceneObject& root) {
            u.eventSystem = &Part<ui::EventSystem>(root, "Events");
            u.canvasFixer = &Part<CanvasFixer>(root, "Fixer");
            u.preLoadPanels = {"MainUI"};
            // The asset must define the four actions looked up below by name. It is itself an
            // editor field, so the clone shares it, and the actions found in it stay valid for the
            // clone as well.
            u.actions = InputActionAsset::FromJson(R"({"name": "UI", "maps": [{"name": "UI", "id": "m",
                "actions": [{"name": "Cancel", "type": "Button", "id": "a1"},
                            {"name": "Left", "type": "Button", "id": "a2"},
                            {"name": "Right", "type": "Button", "id": "a3"},
                            {"name": "Pause", "type": "Button", "id": "a4"}], "bindings": []}]})");
            // Each of the four actions must give a line unlike a new manager's, so the name looked
            // up has to match one in the JSON exactly.
            u.cancelAction = u.actions->FindAction("Cancel");
            u.tabLeft = u.actions->FindAction("Left");
            u.tabRight = u.actions->FindAction("Right");
            u.pauseAction = u.actions->FindAction("Pause");
            u.playerInput = &Part<PlayerInput>(root, "Input");
            u.loadingObj = &Child(root, "Loading");
            u.selectFramePrefab = &Part<UISelectFrame>(root, "Frame");
            u.canvas = &Part<ui::Canvas>(root, "Canvas");
            // The dictionary of panels and the stack get one empty entry each, as only their sizes
            // are listed. A clone that kept them would count panels that belong to the template.
            u.panelDic["MainUI"] = {};
            u.selectablePanelStack.emplace_back();
            // The same part as the prefab field: the prefab is followed into the clone, the frame
            // in use is not carried over.
            u.selectFrame = u.selectFramePrefab;
            u.globalLastSelected = &Part<ui::Button>(root, "Selected");
        },
        [](Fields& f, const UIManager& u) {
            f("eventSystem", u.eventSystem)("canvasFixer", u.canvasFixer)("preLoadPanels", u.preLoadPanels);
            f("actions", u.actions)("cancelAction", u.cancelAction)("tabLeft", u.tabLeft)("tabRight",
                                                                                          u.tabRight);
            f("pauseAction", u.pauseAction)("playerInput", u.playerInput)("loadingObj", u.loadingObj);
            f("selectFramePrefab", u.selectFramePrefab);
        },
        [](Fields& f, const UIManager& u) {
            f("canvas", u.canvas)("panels", u.panelDic.size())("stack", u.selectablePanelStack.size());
            f("selectFrame", u.selectFrame)("currentSelectablePanel", u.currentSelectablePanel);
            // The names of the open panels are computed by the manager and not set here; the clone
            // must give the same list as a new one.
            f("globalLastSelected", u.globalLastSelected)("open", u.OpenPanelNames());
        }));
    k.push_back(K<CommonUIItem>(
        "CommonUIItem",
        [](CommonUIItem& c, SceneObject& root) {
            c.image = {&Part<ui::Image>(root, "Image")};
            c.tmps = {&Part<ui::Text>(root, "Text")};
            c.buttons = {&Part<ui::Button>(root, "Button")};
            c.gameObjects = {&Child(root, "Object")};
            // The list is filled with a canvas group that stands on an object of its own, apart
            // from the one for canvasGroup below, so the two lines differ.
            c.behaviours = {&Part<ui::CanvasGroup>(root, "Behaviour")};
            c.canvasGroup = &Part<ui::CanvasGroup>(root, "Group");
            c.toolConfig = std::make_shared<ToolConfig>();
            c.anim = &Part<Animator>(root, "Anim");
            c.layoutGroup = &Part<ui::HorizontalLayoutGroup>(root, "Row");
            c.layoutGroups = {&Part<ui::VerticalLayoutGroup>(root, "Column")};
            c.itemIcons = {&Part<ItemIcon>(root, "Icon")};
            c.message = "hello";
            c.id = 7;
            // An int literal, so the value can be read back and shown as 8. A value of another
            // type would be shown just as "other", and a wrong one of that type would go
            // unnoticed.
            c.objectValue = 8;
            c.button = &Part<ButtonEx>(root, "Main");
        },
        [](Fields& f, const CommonUIItem& c) {
            f("image", c.image)("tmps", c.tmps)("buttons", c.buttons)("gameObjects", c.gameObjects);
            f("behaviours", c.behaviours)("canvasGroup", c.canvasGroup)("toolConfig", c.toolConfig);
            f("anim", c.anim)("layoutGroup", c.layoutGroup)("layoutGroups", c.layoutGroups);
            f("itemIcons", c.itemIcons)("message", c.message)("id", c.id)("objectValue", c.objectValue);
            f("button", c.button);
        }));
    k.push_back(K<CanvasFixer>(
        "CanvasFixer",
        [](CanvasFixer& c, SceneObject& root) {
            c.canvasRoot = &Part<ui::RectTransform>(root, "Root");
            c.masks = {&Part<ui::Image>(root, "Mask")};
        },
        [](Fields& f, const CanvasFixer& c) { f("canvasRoot", c.canvasRoot)("masks", c.masks); },
        [](Fields& f, const CanvasFixer& c) { f("enabled", c.IsEnable()); }, kNotInTemplates));
    k.push_back(K<UISelectFrame>(
        "UISelectFrame",
        [](UISelectFrame& s, SceneObject& root) {
            s.trans = &Part<ui::RectTransform>(root, "Rect");
            s.corner = {&Child(root, "Corner").transform()};
            s.render = &Child(root, "Render");
            // Points at the same part as `trans`. In the clone, `trans` must lead to the clone's
            // own Rect and `target` must be as in a new frame.
            s.target = s.trans;
            s.currentObj = &Part<ui::Button>(root, "Current");
        },
        [](Fields& f, const UISelectFrame& s) {
            f("trans", s.trans)("corner", s.corner)("render", s.render);
        },
        [](Fields& f, const UISelectFrame& s) {
            // Of these four, the row sets the target and the current object; the other two are
            // compared with a new frame's without having been changed.
            f("target", s.target)("panel", s.panel)("currentObj", s.currentObj)("init", s.IsInit());
        }));
    k.push_back(K<ItemIcon>(
        "ItemIcon",
        [](ItemIcon& i, SceneObject& root) {
            i.image = &Part<ui::Image>(root, "Image");
            i.count = &Part<ui::Text>(root, "Count");
            i.nameText = &Part<ui::Text>(root, "Name");
            i.button = &Part<ButtonEx>(root, "Button");
            i.itemConfig = std::make_shared<BagItemConfig>();
        },
        [](Fields& f, const ItemIcon& i) {
            f("image", i.image)("count", i.count)("nameText", i.nameText)("button", i.button);
        },
        [](Fields& f, const ItemIcon& i) { f("itemConfig", i.itemConfig); }));
    k.push_back(K<AutoScroll>(
        "AutoScroll",
        [](AutoScroll& a, SceneObject& root) {
            // A TextTipPanel stands for any panel, as the line shows only where its object is.
            a.uiPanelBase = &Part<TextTipPanel>(root, "Panel");
            a.scrollRect = &Part<ui::ScrollRect>(root, "Scroll");
            a.spacing = 6;
            a.viewportLeftX = 1;
            a.viewportLeftY = 2;
        },
        [](Fields& f, const AutoScroll& a) {
            f("uiPanelBase", a.uiPanelBase)("scrollRect", a.scrollRect)("spacing", a.spacing);
        },
        [](Fields& f, const AutoScroll& a) {
            // No slide is running in the template; the tween is listed to check that the clone has
            // none of its own either, beyond what a new component has.
            f("viewportLeftX", a.viewportLeftX)("viewportLeftY", a.viewportLeftY)("slideTween", a.slideTween);
        }));
    k.push_back(K<AutoSetNavIgnorUnactive>(
        "AutoSetNavIgnorUnactive", [](AutoSetNavIgnorUnactive& a, SceneObject&) { a.startSet = true; },
        [](Fields& f, const AutoSetNavIgnorUnactive& a) { f("startSet", a.startSet); }));
    k.push_back(K<TextTipPanel>(
        "TextTipPanel",
        [](TextTipPanel& t, SceneObject& root) {
            // The inherited fields are set first; the panel's own part is then named Message, a
            // name that SetPanel does not use.
            SetPanel(t, root);
            t.text = &Part<ui::Text>(root, "Message");
        },
        [](Fields& f, const TextTipPanel& t) {
            PanelEditor(f, t);
            f("text", t.text);
        },
        PanelRunTime));
    k.push_back(K<EditorLoginPanel>(
        "EditorLoginPanel",
        [](EditorLoginPanel& e, SceneObject& root) {
            SetPanel(e, root);
            e.userIdInput = &Part<ui::InputField>(root, "User");
            e.loginButton = &Part<ButtonEx>(root, "Login");
        },
        [](Fields& f, const EditorLoginPanel& e) {
            PanelEditor(f, e);
            f("userIdInput", e.userIdInput)("loginButton", e.loginButton);
        },
        PanelRunTime));
    // The typed text has no getter in the lists, and both lists are empty. The row therefore
    // checks that a module with pending text can be put in a prototype and cloned, and nothing
    // about its fields.
    k.push_back(K<UIActionInputModule>(
        "UIActionInputModule", [](UIActionInputModule& m, SceneObject&) { m.TypeText("abc"); },
        [](Fields&, const UIActionInputModule&) {}));
    k.push_back(K<DiamondCountTip>(
        "DiamondCountTip",
        [](DiamondCountTip& d, SceneObject& root) { d.text = &Part<ui::Text>(root, "Count"); },
        [](Fields& f, const DiamondCountTip& d) { f("text", d.text); }));
    k.push_back(K<CanvasFix>(
        "CanvasFix", [](CanvasFix& c, SceneObject& root) { c.black = {&Child(root, "Band")}; },
        [](Fields& f, const CanvasFix& c) { f("black", c.black); }));

    // ---- world and online ----
    k.push_back(K<ScreenLightListioner>(
        "ScreenLightListioner",
        [](ScreenLightListioner& s, SceneObject& root) {
            s.text = &Part<ui::Text>(root, "Reading");
            s.mindleBrightness = 12;
            s.sceneSetup = &Part<SceneSetup>(root, "Setup");
            // Both readings of the brightness are in the editor list, so a clone is expected to
            // take them over. They get different values to be told apart.
            s.currentScreenBringhtNess = 5;
            s.lastBringhtness = 4;
        },
        [](Fields& f, const ScreenLightListioner& s) {
            f("text", s.text)("mindleBrightness", s.mindleBrightness)("sceneSetup", s.sceneSetup);
            f("currentScreenBringhtNess", s.currentScreenBringhtNess)("lastBringhtness", s.lastBringhtness);
        }));
    k.push_back(K<TriggerDialogue>(
        "TriggerDialogue",
        [](TriggerDialogue& t, SceneObject&) {
            t.id = "dialogue_1";
            t.msg = {"one", "two"};
            // Static for the same reason as the enemy's record: the component stores the address,
            // which is read after this function has ended.
            static SceneItemSaveData record;
            t.saveData = &record;
        },
        [](Fields& f, const TriggerDialogue& t) { f("id", t.id)("msg", t.msg); },
        [](Fields& f, const TriggerDialogue& t) { f("saveData", t.saveData); }));
    k.push_back(K<WaitFirstBrightnessSwitch>(
        "WaitFirstBrightnessSwitch",
        [](WaitFirstBrightnessSwitch& w, SceneObject& root) {
            w.waitDialogues = {"wake up"};
            w.dt = &Part<DialogueTreeOwner>(root, "Dialogue");
            w.waitTime = 1;
            // The timer and the dialogue index advance during play but are listed as editor
            // fields, so the clone must take 2 and 3 from the template and not start them anew.
            w.timer = 2;
            w.dialogueIndex = 3;
        },
        [](Fields& f, const WaitFirstBrightnessSwitch& w) {
            f("waitDialogues", w.waitDialogues)("dt", w.dt)("waitTime", w.waitTime)("timer", w.timer);
            f("dialogueIndex", w.dialogueIndex);
        }));
    k.push_back(K<InterfaceToOnlineConfigMng>(
        "InterfaceToOnlineConfigMng",
        [](InterfaceToOnlineConfigMng& i, SceneObject&) {
            i.onlineConfigURL = "http://config";
            // The platform and the language are run-time state here; only the URL is carried over
            // to a clone.
            i.platformId = "android";
            i.languageId = "zh";
        },
        [](Fields& f, const InterfaceToOnlineConfigMng& i) { f("onlineConfigURL", i.onlineConfigURL); },
        [](Fields& f, const InterfaceToOnlineConfigMng& i) {
            f("platformId", i.platformId)("languageId", i.languageId)("manager", i.onlineConfigManager);
        }));
    // Nothing is set or listed, so all comparisons are between empty lists; the row still runs the
    // adding and cloning of the component.
    k.push_back(K<OnlineConfigMng::DownloadHandler>(
        "DownloadHandler", [](OnlineConfigMng::DownloadHandler&, SceneObject&) {},
        [](Fields&, const OnlineConfigMng::DownloadHandler&) {}));

    // ---- screens ----
    k.push_back(K<CommonConfirmPanel>(
        "CommonConfirmPanel",
        [](CommonConfirmPanel& c, SceneObject& root) {
            // From here on the screens build on SetPanel where they inherit from UIPanelBase. Its
            // part names Default, Back, Group and Content are therefore taken in these rows.
            SetPanel(c, root);
            c.blueButton1 = &Part<ButtonEx>(root, "Blue1");
            c.blueButton2 = &Part<ButtonEx>(root, "Blue2");
            c.redButton1 = &Part<ButtonEx>(root, "Red1");
            c.redButton2 = &Part<ButtonEx>(root, "Red2");
            c.rightButton = &Part<ButtonEx>(root, "Right");
            c.wrongButton = &Part<ButtonEx>(root, "Wrong");
            c.text = &Part<ui::Text>(root, "Message");
        },
        [](Fields& f, const CommonConfirmPanel& c) {
            PanelEditor(f, c);
            f("blueButton1", c.blueButton1)("blueButton2", c.blueButton2)("redButton1", c.redButton1);
            f("redButton2", c.redButton2)("rightButton", c.rightButton)("wrongButton", c.wrongButton);
            f("text", c.text);
        },
        PanelRunTime));
    k.push_back(K<EndStory>(
        "EndStory",
        [](EndStory& e, SceneObject& root) {
            SetPanel(e, root);
            e.anim = &Part<Animator>(root, "Anim");
            e.endDialogue = &Part<DialogueTreeOwner>(root, "Dialogue");
            e.animAudio = Sound(0.5f);
            e.endTalkAudio = Sound(0.25f);
            e.zhizuoren = &Child(root, "Credits");
        },
        [](Fields& f, const EndStory& e) {
            PanelEditor(f, e);
            f("anim", e.anim)("endDialogue", e.endDialogue)("animAudio", e.animAudio);
            f("endTalkAudio", e.endTalkAudio)("zhizuoren", e.zhizuoren);
        },
        PanelRunTime));
    k.push_back(K<SaveBuildPanel>(
        "SaveBuildPanel",
        [](SaveBuildPanel& s, SceneObject& root) {
            SetPanel(s, root);
            s.buttonParent = &Part<ui::RectTransform>(root, "Buttons");
            s.buttonParentCanvasGroup = &Part<ui::CanvasGroup>(root, "ButtonsGroup");
            s.buildName = &Part<ui::Text>(root, "Title");
            s.canCreatWeaponTag = &Child(root, "Tag");
            s.sleepAudio = Sound(0.5f);
            s.teleportAudio = Sound(0.25f);
            s.transpotParent = &Part<ui::RectTransform>(root, "Teleports");
            s.transportItems = {&Part<CommonUIItem>(root, "Row")};
            // The building that the panel was opened for is run-time state: a clone must not be
            // tied to the one the template was opened at.
            s.saveBuild = &Part<SaveBuild>(root, "Here");
            s.isShowingTrnasport = true;
        },
        [](Fields& f, const SaveBuildPanel& s) {
            PanelEditor(f, s);
            f("buttonParent", s.buttonParent)("buttonParentCanvasGroup", s.buttonParentCanvasGroup);
            f("buildName", s.buildName)("canCreatWeaponTag", s.canCreatWeaponTag)("sleepAudio", s.sleepAudio);
            f("teleportAudio", s.teleportAudio)("transpotParent", s.transpotParent);
            f("transportItems", s.transportItems);
        },
        [](Fields& f, const SaveBuildPanel& s) {
            // Adds the panel's own state to the inherited lines. The fading is only read, as the
            // row starts no fade.
            PanelRunTime(f, s);
            f("saveBuild", s.saveBuild)("isShowingTrnasport", s.isShowingTrnasport)("fading", s.IsFading());
        }));
    k.push_back(K<DialogueOverlay>(
        "DialogueOverlay",
        [](DialogueOverlay& d, SceneObject& root) {
            d.skipOnInput = true;
            d.waitForInput = true;
            d.subtitlesGroup = &Part<ui::RectTransform>(root, "Subtitles");
            d.actorSpeech = &Part<ui::Text>(root, "Speech");
            d.actorName = &Part<ui::Text>(root, "Name");
            d.actorPortrait = &Part<ui::Image>(root, "Portrait");
            d.waitInputIndicator = &Part<ui::RectTransform>(root, "Wait");
            // One of the four delays is changed; they are shown together in one line, so this
            // makes it differ.
            d.subtitleDelays.finalDelay = 3;
            d.typingSounds = {std::make_shared<AudioClip>("type", 0.1f)};
            d.optionsGroup = &Part<ui::RectTransform>(root, "Options");
            d.optionButton = &Part<ui::Button>(root, "Option");
            // The sound source is run-time state although it is a part of the tree, so it is
            // listed apart from the other handles, which the clone follows to its own parts.
            d.playSource = &Part<AudioSource>(root, "Voice");
            // Puts an empty value in place, which is enough: the line tells "set" from "unset" and
            // does not look at the buttons.
            d.cachedButtons.emplace();
            d.originalSubsPosition = {1, 2};
            d.isWaitingChoice = true;
            d.anyKeyDown = true;
        },
        [](Fields& f, const DialogueOverlay& d) {
            f("skipOnInput", d.skipOnInput)("waitForInput", d.waitForInput)("subtitlesGroup",
                                                                            d.subtitlesGroup);
            f("actorSpeech", d.actorSpeech)("actorName", d.actorName)("actorPortrait", d.actorPortrait);
            f("waitInputIndicator", d.waitInputIndicator)("subtitleDelays", d.subtitleDelays);
            f("typingSounds", d.typingSounds)("optionsGroup", d.optionsGroup)("optionButton", d.optionButton);
        },
        [](Fields& f, const DialogueOverlay& d) {
            f("playSource", d.playSource)("cachedButtons", d.cachedButtons);
            f("originalSubsPosition", d.originalSubsPosition)("isWaitingChoice", d.isWaitingChoice);
            f("anyKeyDown", d.anyKeyDown);
        }));
    k.push_back(K<PausePanel>(
        "PausePanel",
        [](PausePanel& p, SceneObject& root) {
            SetPanel(p, root);
            p.buttonParent = &Part<ui::RectTransform>(root, "Menu");
            p.audioSlider = &Part<ui::Slider>(root, "Sound");
            p.musicSlider = &Part<ui::Slider>(root, "Music");
            p.dayNightButton = &Part<ui::Toggle>(root, "DayNight");
            p.cheatInput = &Part<ui::InputField>(root, "Cheat");
        },
        [](Fields& f, const PausePanel& p) {
            PanelEditor(f, p);
            f("buttonParent", p.buttonParent)("audioSlider", p.audioSlider)("musicSlider", p.musicSlider);
            f("dayNightButton", p.dayNightButton)("cheatInput", p.cheatInput);
        },
        PanelRunTime));
    k.push_back(K<InputPanel>(
        "InputPanel",
        [](InputPanel& i, SceneObject& root) { i.canvas = &Part<ui::Canvas>(root, "Controls"); },
        [](Fields& f, const InputPanel& i) { f("canvas", i.canvas); }));
    k.push_back(K<BuildEquipPanel>(
        "BuildEquipPanel",
        [](BuildEquipPanel& b, SceneObject& root) {
            SetPanel(b, root);
            b.typeGroup = &Part<ui::CanvasGroup>(root, "Types");
            b.equipListGroup = &Part<ui::CanvasGroup>(root, "Recipes");
            b.equipCreatGroup = &Part<ui::CanvasGroup>(root, "Detail");
            b.animTime = 1;
            b.wuqiRedPoint = &Child(root, "Weapons");
            b.fangjuRedPoint = &Child(root, "Armour");
            b.shipinRedPoint = &Child(root, "Jewels");
            b.equipList = {&Part<CommonUIItem>(root, "Recipe")};
            b.noCanCreatEquipGo = &Child(root, "Empty");
            b.creatTitleIcon = &Part<ItemIcon>(root, "TitleIcon");
            b.creatTitleDesc = &Part<ui::Text>(root, "TitleText");
            b.creatPartsUI = {&Part<CommonUIItem>(root, "Part")};
            b.creatButton = &Part<ButtonEx>(root, "Make");
            // Two separate sprites, so that the day and night icons have different addresses and
            // an exchange of them would show.
            b.dayIcon = std::make_shared<Sprite>();
            b.nightIcon = std::make_shared<Sprite>();
            b.creatItemAudio = Sound(0.5f);
            // The state of an open panel, from the page shown to the chosen recipe. A clone must
            // open as a new panel does, whatever the template had selected.
            b.panelState = 2;
            b.currentSelectType = "武器";
            b.currentSelectEquip = std::make_shared<BagItemConfig>();
        },
        [](Fields& f, const BuildEquipPanel& b) {
            PanelEditor(f, b);
            f("typeGroup", b.typeGroup)("equipListGroup", b.equipListGroup)("equipCreatGroup",
                                                                            b.equipCreatGroup);
            f("animTime", b.animTime)("wuqiRedPoint", b.wuqiRedPoint)("fangjuRedPoint", b.fangjuRedPoint);
            f("shipinRedPoint", b.shipinRedPoint)("equipList", b.equipList)("noCanCreatEquipGo",
                                                                            b.noCanCreatEquipGo);
            f("creatTitleIcon", b.creatTitleIcon)("creatTitleDesc", b.creatTitleDesc)("creatPartsUI",
                                                                                      b.creatPartsUI);
            f("creatButton", b.creatButton)("dayIcon", b.dayIcon)("nightIcon", b.nightIcon);
            f("creatItemAudio", b.creatItemAudio);
        },
        [](Fields& f, const BuildEquipPanel& b) {
            PanelRunTime(f, b);
            f("panelState", b.panelState)("currentSelectType", b.currentSelectType);
            // The row never starts crafting; the getter is listed so that the clone is compared
            // with a new panel.
            f("currentSelectEquip", b.currentSelectEquip)("crafting", b.IsCrafting());
        }));
    k.push_back(K<MainUI>(
        "MainUI",
        [](MainUI& m, SceneObject& root) {
            SetPanel(m, root);
            m.hpBar = &Part<ui::Image>(root, "Health");
            m.hpBarParent = &Part<ui::RectTransform>(root, "HealthFrame");
            m.dayNightButton = &Child(root, "DayNight");
            m.damageScreenAnim = &Part<Animator>(root, "Flash");
        },
        [](Fields& f, const MainUI& m) {
            PanelEditor(f, m);
            f("hpBar", m.hpBar)("hpBarParent", m.hpBarParent)("dayNightButton", m.dayNightButton);
            f("damageScreenAnim", m.damageScreenAnim);
        },
        PanelRunTime));
    k.push_back(K<IconPanel>(
        "IconPanel",
        [](IconPanel& i, SceneObject& root) {
            i.anim = &Part<Animator>(root, "Logo");
            // This screen does not use SetPanel, so the name Group is free here.
            i.cg = &Part<ui::CanvasGroup>(root, "Group");
            i.isOtherScene = true;
            i.mainScene = 3;
            i.autoClose = true;
            i.cameraGo = &Child(root, "Camera");
        },
        [](Fields& f, const IconPanel& i) {
            f("anim", i.anim)("cg", i.cg)("isOtherScene", i.isOtherScene)("mainScene", i.mainScene);
            f("autoClose", i.autoClose)("cameraGo", i.cameraGo);
        }));
    k.push_back(K<JoyRenderer>(
        "JoyRenderer",
        [](JoyRenderer& j, SceneObject& root) {
            j.joyTrans = &Child(root, "Knob").transform();
            j.btn = &Part<ui::Button>(root, "Button");
            // The position is listed as run-time state, so the clone must have that of a new
            // component and not {3, 4}.
            j.defaultPos = {3, 4};
        },
        [](Fields& f, const JoyRenderer& j) { f("joyTrans", j.joyTrans)("btn", j.btn); },
        [](Fields& f, const JoyRenderer& j) { f("defaultPos", j.defaultPos); }));
    k.push_back(K<ScreenTransition>(
        "ScreenTransition",
        [](ScreenTransition& s, SceneObject& root) {
            s.cover = &Part<ui::Image>(root, "Cover");
            s.coverTime = 1;
            s.uncoverTime = 2;
        },
        [](Fields& f, const ScreenTransition& s) {
            // The times are editor fields, the transition in progress is not. The row plays none,
            // hence the flag at its end.
            f("cover", s.cover)("coverTime", s.coverTime)("uncoverTime", s.uncoverTime);
        },
        [](Fields& f, const ScreenTransition& s) { f("playing", s.IsPlaying()); }, kNotInTemplates));
    k.push_back(K<FadeInPanel>(
        "FadeInPanel",
        [](FadeInPanel& p, SceneObject& root) {
            p.screenTransition = &Part<ScreenTransition>(root, "Transition");
            // The callback is bound to this panel as its owner. A clone that kept it would call
            // back on behalf of the template.
            p.fadeOutCallback = OwnedFn<void()>(p, [] {});
        },
        [](Fields& f, const FadeInPanel& p) { f("screenTransition", p.screenTransition); },
        [](Fields& f, const FadeInPanel& p) {
            // The value shown is whether the callback is empty, not the callback itself: the
            // template reads "fadeOutCallback=false", and the clone must give the same answer as a
            // new panel.
            f("fadeOutCallback", p.fadeOutCallback.Empty())("fadeInCallBack", p.fadeInCallBack.Empty());
        }));
    return k;
}

// Compares three components of each kind: one set by the table, one new, and a clone of the first.
// The clone must equal the first in the editor list and the second in the run-time list. For a
// loot's spriteRenderer the template reads "in:Icon", and so must the clone; for isFalling the
// template reads false, and the clone must read true like a new loot.
TEST(CloneCopiesTest, ACloneTakesTheTemplatesFieldsAndStartsItsRunTimeStateAfresh) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Component* original = nullptr;
        // The builder fills the prototype's root and hands the component out through `original`.
        // The pointer is valid as long as `made` holds the tree, which is until the end of this
        // round of the loop.
        const auto made = Prototype::Make(kind.name, [&](SceneObject& root) {
            original = &kind.add(root);
            kind.set(*original, root);
        });
        Component* fresh = nullptr;
        // `plain` is not used again but has to be kept, as it owns the tree that `fresh` points
        // into.
        const auto plain = Prototype::Make(kind.name, [&](SceneObject& root) { fresh = &kind.add(root); });
        // An inert store: the copy is compared as Instantiate leaves it, before anything wakes it.
        Scene copies("copies");
        SceneObject& copyRoot = copies.Instantiate(made->Root());
        // A failed ASSERT leaves the whole test, so the kinds after this one would not be checked;
        // the EXPECT lines below let the loop go on.
        ASSERT_EQ(copyRoot.Components().size(), made->Root().Components().size());
        // The component under test is the first on its root, because `add` runs before `set` and
        // the parts go on children. The casts in the row's list functions depend on it.
        const Component& copy = *copyRoot.Components()[0];

        auto lines = [](const std::function<void(Fields&, const Component&)>& list, const Component& c) {
            // Takes the root of the component's own tree as home, so each of the three is
            // described relative to itself and the texts can be compared across trees.
            Fields f(c.transform().Root().gameObject());
            list(f, c);
            return f.lines;
        };
        const auto set = lines(kind.editor, *original);
        const auto unset = lines(kind.editor, *fresh);
        // Must hold before the loop below, which uses one index for both lists. It fails when a
        // list function writes a different number of lines depending on the values.
        ASSERT_EQ(set.size(), unset.size());
        for (std::size_t i = 0; i < set.size(); ++i)
            EXPECT_NE(set[i], unset[i]) << "the table gives every field it lists a value of its own";
        // Compares with the lines of the original, which were taken after the cloning; a clone
        // that changed the template's fields on the way would not be told apart from it here.
        EXPECT_EQ(lines(kind.editor, copy), set);

        const auto running = lines(kind.runTime, *original);
        const auto start = lines(kind.runTime, *fresh);
        // Guards the table itself: if the template's state equalled that of a new component, the
        // next comparison would hold even for a copy that carried everything over. Rows whose
        // state cannot be set in a template opt out with the flag.
        if (kind.runTimeSet && !running.empty()) {
            EXPECT_NE(running, start) << "the table sets run-time state in the template";
        }
        EXPECT_EQ(lines(kind.runTime, copy), start);
    }
}

// A clone of a live object, not only of a template: its run-time members start afresh too, and a
// handle into the copied tree that is an editor field points at the copy's own part.
TEST(CloneCopiesTest, ACloneOfAnObjectInUseStartsWithoutItsState) {
    // Here the original is an ordinary object of a scene and not the root of a prototype, and the
    // clone is made in the same scene.
    Scene store("store");
    SceneObject& root = store.CreateObject("Loot");
    Loot& loot = root.AddComponent<Loot>();
    loot.spriteRenderer = &Part<SpriteRenderer>(root, "Icon");
    // Both run-time members are moved away from their starting values, so that a plain copy of
    // them would be noticed below.
    loot.isFalling = false;
    loot.lastIconPath = "icon";
    SceneObject& copy = store.Instantiate(root);
    const Loot& c = *copy.GetComponent<Loot>();
    // Compares the pointers directly: the handle must lead to the renderer under the clone's own
    // Icon child, not to the one of the original in the same scene.
    EXPECT_EQ(c.spriteRenderer.Get(),
              copy.transform().Find("Icon")->gameObject().GetComponent<SpriteRenderer>());
    EXPECT_TRUE(c.isFalling) << "a copy starts as a new loot does";
    EXPECT_EQ(std::string(c.lastIconPath), "");

    // Outside a clone a RunTime member is an ordinary value: reading it into a pair keeps it.
    const auto pair = std::pair{loot.isFalling, loot.lastIconPath};
    // The pair is deduced from the members, so it holds copies of them made by their own copy
    // constructor. Starting afresh must be tied to the cloning: if every copy of such a member
    // reset it, this would read true and the path would be empty.
    EXPECT_FALSE(pair.first);
    EXPECT_EQ(std::string(pair.second), "icon");
}

}  // namespace
