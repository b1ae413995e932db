/*
 * Keeps the objects and components of a scene, moves them through waking, enabling, starting,
 * updating and destruction, and does the hierarchy and pose arithmetic of transforms. Attaching
 * registers a component and tries to wake it; waking leads to enabling, which queues it for Start,
 * and RunStarts then moves it into the update lists. Destruction has two stages: objects are
 * marked dead and get their callbacks at once, but their memory stays until Free, so raw pointers
 * held during callbacks remain readable. Callbacks may re-enter nearly all of this, so state flags
 * are set before a callback runs and tested again after it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Shared by all scenes of the process. Both stay null until SetRoutineHooks is called, and each
// call site tests for null first.
void (*routineHostEnded)(const Component&) = nullptr;
void (*beforeFree)() = nullptr;

}  // namespace

// Ids start at 1, so 0 is never handed out. They serve as indexes into byType, which is why they
// are small and consecutive. The counter is a plain integer without synchronisation.
std::uint32_t detail::NewTypeId() {
    static std::uint32_t last = 0;
    return ++last;
}

struct Scene::Impl {
    // Components whose Update (or LateUpdate) runs, in creation order, and nothing else: a component
    // joins when it has started and is enabled, and leaves when it is disabled or destroyed. Leaving
    // during the loop leaves a hole; joining waits beside the list. Both settle before the next loop,
    // so the loop itself never tests a component.
    struct RunList {
        // The slot field has three meanings: kNoSlot is in neither vector, kJoining is waiting in
        // joining, and any other value is the index in items. An index must therefore stay below
        // kJoining.
        static constexpr std::uint32_t kJoining = Component::kNoSlot - 1;
        // Names the component field that stores this list's slot, so the same code serves both
        // updates and lateUpdates while a component keeps a separate place in each.
        std::uint32_t Component::*slot;
        std::vector<Component*> items;
        std::vector<Component*> joining;
        std::size_t holes = 0;

        // Joining twice is harmless, because a waiting or listed component already has a slot.
        // RunStarts relies on this when a Start has disabled and re-enabled its own component.
        void Join(Component& c) {
            if (c.*slot != Component::kNoSlot) return;
            c.*slot = kJoining;
            joining.push_back(&c);
        }
        // An entry in items is nulled rather than erased, since erasing would shift the components
        // behind it under a running loop and make their slots wrong. A component still in joining
        // can be erased directly, as no loop walks that vector.
        void Leave(Component& c) {
            const std::uint32_t at = c.*slot;
            if (at == Component::kNoSlot) return;
            c.*slot = Component::kNoSlot;
            if (at == kJoining) {
                std::erase(joining, &c);
            } else {
                items[at] = nullptr;
                ++holes;
            }
        }
        void Settle();
        // order_ comes from a counter that only grows, so no two components of a scene compare
        // equal and the sorted order is unambiguous.
        static bool Earlier(const Component* a, const Component* b) { return a->order_ < b->order_; }
    };

    struct Delayed {
        Handle<SceneObject> object;
        double at;
    };

    // The components of one type (Scene::TypeList), kept from its first query on.
    struct TypeEntry {
        // Tests whether a component belongs in this list; kept so that Register can sort in
        // newcomers without knowing the type.
        bool (*isA)(Component&);
        std::vector<Component*> items;
    };

    Scene& self;
    bool live = false;
    // While above zero, Wake does nothing. Clone raises it so that no component wakes before the
    // whole copy is built, remapped and placed.
    int holdWake = 0;
    double scaledNow = 0;
    // Set whenever something is marked dead, so that Free can return at once in a frame without
    // destruction.
    bool hasDead = false;
    std::uint64_t nextOrder = 0;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Component*> components;  // creation order
    RunList updates{&Component::updateSlot_, {}, {}, 0};
    RunList lateUpdates{&Component::lateSlot_, {}, {}, 0};
    std::vector<Component*> startQueue;  // enabled, not yet started
    std::vector<Delayed> delayed;
    // Entries live on the heap so that growing this vector moves only the pointers. The raw
    // pointers in typeLists, and the item lists handed out by TypeList, stay valid when a new type
    // is asked for.
    std::vector<std::unique_ptr<TypeEntry>> byType;  // by TypeId of the asked type
    std::vector<TypeEntry*> typeLists;               // those asked for

    explicit Impl(Scene& scene) : self(scene) {}

    void Register(Component& c);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void JoinLists(Component& c) {
        if (c.updates_) updates.Join(c);
        if (c.lateUpdates_) lateUpdates.Join(c);
    }
    // Needs no look at updates_ or lateUpdates_, because Leave ignores a component that holds no
    // slot.
    void LeaveLists(Component& c) {
        updates.Leave(c);
        lateUpdates.Leave(c);
    }
    // The mark is cleared before the hook runs, so one marking gives at most one notice, even if
    // the object is first deactivated and later destroyed.
    static void HostEnded(Component& c) {
        if (!c.routineHost_) return;
        c.routineHost_ = false;
        if (routineHostEnded) routineHostEnded(c);
    }
    void EndComponent(Component& c);
    void EndObject(SceneObject& o);
    void RefreshActive(SceneObject& o, bool parentActive);
    SceneObject& Clone(const SceneObject& original, Transform* parent, const Vector3* position,
                       const Quaternion* rotation);
    SceneObject& CloneTree(const SceneObject& original, Transform* parent, detail::CloneRemap& remap);
    void WakeTree(SceneObject& o);
    void Free();
};

// Closes the holes, merges the newcomers in by creation order and rewrites the slots that changed.
// It must not run inside the update loop, since it moves entries. With orders 3, 5, 9 listed and 7
// joining, the merge starts at index 2, gives 3, 5, 7, 9, and only indexes 2 and 3 are renumbered.
void Scene::Impl::RunList::Settle() {
    if (holes == 0 && joining.empty()) return;
    // The first index whose slot may be stale. Entries before the first hole and before the first
    // merged newcomer keep their place, so the final loop can skip them.
    std::size_t renumberFrom = items.size();
    if (holes > 0) {
        const auto firstHole = std::find(items.begin(), items.end(), nullptr);
        renumberFrom = static_cast<std::size_t>(firstHole - items.begin());
        items.erase(std::remove(firstHole, items.end(), nullptr), items.end());
        holes = 0;
    }
    if (!joining.empty()) {
        std::sort(joining.begin(), joining.end(), Earlier);
        const auto oldSize = static_cast<std::ptrdiff_t>(items.size());
        items.insert(items.end(), joining.begin(), joining.end());
        joining.clear();
        const auto middle = items.begin() + oldSize;
        // Usually the newcomers are the newest components and simply follow.
        const auto from = std::upper_bound(items.begin(), middle, *middle, Earlier);
        std::inplace_merge(from, middle, items.end(), Earlier);
        renumberFrom = std::min(renumberFrom, static_cast<std::size_t>(from - items.begin()));
    }
    for (std::size_t i = renumberFrom; i < items.size(); ++i) items[i]->*slot = static_cast<std::uint32_t>(i);
}

// ---- Component ----

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && object_ && object_->activeInHierarchy();
}

// Before the component has awoken only the flag changes, and Wake reads it later. On an inactive
// object enabling also stops at the flag, and RefreshActive calls Enable when the object becomes
// active.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->transform().TouchTree();
    if (!object_ || !awoken_ || !IsAlive()) return;
    if (enabled) {
        if (object_->activeInHierarchy()) object_->scene().impl_->Enable(*this);
    } else {
        object_->scene().impl_->Disable(*this);
    }
}

// ---- SceneObject ----

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {
    SetTokenName(name_);
}

SceneObject::~SceneObject() {
    // Components are destroyed here, before any member of the object, so their destructors can
    // still reach the object's name and transform.
    components_.clear();
}

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    SetTokenName(name_);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    transform_.TouchTree();
    const Transform* parent = transform_.Parent();
    // Passes the parent's effective state, not its own switch: an object switched on below an
    // inactive parent stays inactive. A root counts as having an active parent.
    scene_->impl_->RefreshActive(*this, parent ? parent->gameObject().activeInHierarchy_ : true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, Component::CloneFn clone) {
    assert(IsAlive() && "adding a component to a destroyed object");
    Component& c = *component;
    c.object_ = this;
    c.clone_ = clone;
    components_.push_back(std::move(component));
    transform_.TouchTree();
    // Registration comes before waking, so when Awake runs the component already has its creation
    // order and is found by type queries.
    scene_->impl_->Register(c);
    scene_->impl_->Wake(c);
    return c;
}

// ---- Transform ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself. A cycle would make every walk up the parent
    // chain, such as Root or position, run forever.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Transform.SetParent: a transform cannot become a child of its own descendant");
        return;
    }
    assert(!parent || &parent->gameObject().scene() == &object_->scene());
    // The world pose must be read before Detach, because it is computed through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    // Stamps the old tree while this transform still belongs to it; the second call below stamps
    // the tree it ends up in.
    TouchTree();
    Detach();
    parent_ = parent;
    Touch();
    if (parent) parent->children_.push_back(this);
    TouchTree();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        // On an axis where the parent's scale is zero no local scale can restore the world scale,
        // so the world value is stored as it is. Otherwise a world scale of 6 under a parent scale
        // of 2 gives a local scale of 3.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        Touch();
    }
    object_->scene().impl_->RefreshActive(*object_, parent ? parent->gameObject().activeInHierarchy() : true);
}

void Transform::Detach() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    Touch();
}

// A root has no sibling list, so its index is its place among the living roots in creation order.
// That path builds the root list on each call. A root that is not in it, such as a dead one, gives
// 0.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    int index = 0;
    for (SceneObject* root : object_->scene().RootObjects()) {
        if (root == object_) return index;
        ++index;
    }
    return 0;
}

// Does nothing for roots, whose order is that of creation. The index refers to the list without
// this transform: among three siblings two remain, so 0 puts it first, while 2, 5 or -1 put it
// last.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    TouchTree();
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    const auto size = static_cast<int>(siblings.size());
    const int at = index < 0 || index > size ? size : index;
    siblings.insert(siblings.begin() + at, this);
}

// Walks the path one name at a time, as in "arm/hand". An empty path gives this transform. Each
// step takes the first living child with that name and never goes back, so a second child of the
// same name is not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->IsAlive() && child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Only the root carries the stamp, so a change anywhere in a tree shows in one place, at the cost
// of a walk up to it.
void Transform::TouchTree() {
    Root().treeStamp_ = ++treeCount_;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Computed through the parents on every call, with nothing cached, so the cost grows with depth.
// Code that needs the value repeatedly should keep it.
Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // Removes the parent's rotation from the left, the reverse of the product in rotation().
    // Normalizing keeps rounding errors from building up over repeated calls.
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
    Touch();
}

Transform::~Transform() {
    // Leaves a null in the record instead of erasing, because the other transforms remember their
    // index in it. TakeMoved skips the nulls.
    if (movedSlot_ != kNotMoved) moved_[movedSlot_] = nullptr;
}

void Transform::RecordMoves(bool on) {
    if (!on) {
        // Emptying the record through TakeMoved also resets each movedSlot_. Clearing the vector
        // alone would leave old indexes behind, and the destructor would write through them.
        std::vector<Transform*> dropped;
        TakeMoved(dropped);
    }
    recordMoves_ = on;
}

// Replaces the contents of out and empties the record. Each transform handed over is marked as not
// recorded.
void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : moved_) {
        if (!t) continue;
        t->movedSlot_ = kNotMoved;
        out.push_back(t);
    }
    moved_.clear();
}

// The highest version on the path to the root, since the world pose depends on each ancestor. With
// versions 4 here, 9 in the parent and 7 above it, the result is 9.
std::uint64_t Transform::poseStamp() const {
    std::uint64_t stamp = version_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->version_);
    return stamp;
}

// Multiplies scales axis by axis and ignores rotation, so with uneven scales under rotated
// children it only approximates the true world scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. Without rotation, a
// world x of 16 at position 10 and scale 2 gives 3. An axis with zero scale has no inverse and
// gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 v = rotation().Inverse() * (world - position());
    const Vector3 s = lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - position();
    // The limit is on the squared length, so a target closer than about 0.000001 units is ignored.
    // So short a vector gives no usable direction.
    if (dir.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

// ---- Scene ----

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), impl_(std::make_unique<Impl>(*this)) {}

Scene::~Scene() {
    // Runs the remaining callbacks while the scene is still whole; Free then releases the dead
    // before the members go.
    DestroyAll();
    impl_->Free();
}

bool Scene::IsLive() const {
    return impl_->live;
}
std::size_t Scene::ObjectCount() const {
    return impl_->objects.size();
}
void Scene::SetScaledNow(double now) {
    impl_->scaledNow = now;
}
const std::vector<Component*>& Scene::AllComponents() const {
    return impl_->components;
}

void Scene::SetRoutineHooks(void (*hostEnded)(const Component&), void (*free)()) {
    routineHostEnded = hostEnded;
    beforeFree = free;
}

void Scene::MarkRoutineHost(Component& host) {
    host.routineHost_ = true;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto& objects = impl_->objects;
    objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects.back();
    // Keeps the local values rather than the world placement, so the new object sits relative to
    // its parent.
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : impl_->objects)
        if (o->IsAlive() && !o->transform().Parent()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : impl_->objects)
        if (o->IsAlive() && o->name() == name) return o.get();
    return nullptr;
}

// Components are appended in the order of their numbers, so components and each type list stay
// sorted by creation without a sort.
void Scene::Impl::Register(Component& c) {
    c.order_ = nextOrder++;
    components.push_back(&c);
    for (TypeEntry* list : typeLists)
        if (list->isA(c)) list->items.push_back(&c);
}

// The first query for a type scans all components; later ones return the kept list, which Register
// extends and Free prunes. The reference is to the live list, so it can grow while a caller walks
// it.
const std::vector<Component*>& Scene::TypeList(std::uint32_t type, bool (*isA)(Component&)) const {
    auto& byType = impl_->byType;
    if (type >= byType.size()) byType.resize(type + 1);
    if (!byType[type]) {
        auto list = std::make_unique<Impl::TypeEntry>();
        list->isA = isA;
        for (Component* c : impl_->components)
            if (isA(*c)) list->items.push_back(c);
        impl_->typeLists.push_back(list.get());
        byType[type] = std::move(list);
    }
    return byType[type]->items;
}

// Can be called freely: a component that is not ready is left alone and tried again by Activate,
// RefreshActive or WakeTree.
void Scene::Impl::Wake(Component& c) {
    if (!live || holdWake > 0 || c.awoken_ || !c.IsAlive() || !c.gameObject().activeInHierarchy()) return;
    // Set before the callback, so that anything Awake triggers cannot wake the component a second
    // time.
    c.awoken_ = true;
    c.Awake();
    // Everything is tested again, because Awake may have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled_ && c.IsAlive() && c.gameObject().activeInHierarchy()) Enable(c);
}

// enableCalled_ keeps OnEnable and OnDisable strictly alternating. The lists are joined before the
// callback, so an OnEnable that disables its own component finds the entry and takes it out again.
void Scene::Impl::Enable(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    if (c.started_)
        JoinLists(c);
    else
        startQueue.push_back(&c);
    c.OnEnable();
}

// Does not search startQueue. An entry left there is skipped by RunStarts because enableCalled_ is
// false.
void Scene::Impl::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    LeaveLists(c);
    c.OnDisable();
}

void Scene::Impl::RefreshActive(SceneObject& root, bool parentActive) {
    // Settle every flag of the subtree first, so callbacks see the final state.
    std::vector<SceneObject*> changed;
    std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool pa) {
        const bool now = o.activeSelf_ && pa;
        // An unchanged flag ends the walk here, since the flags below depend only on this one and
        // on their own switches, and so are already right.
        if (now == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = now;
        if (!now)
            for (auto& c : o.components_) HostEnded(*c);
        changed.push_back(&o);
        for (Transform* child : o.transform_.Children()) walk(child->gameObject(), now);
    };
    walk(root, parentActive);
    if (!live) return;
    // The active flag is read anew for each component, so if a callback switches the object back,
    // the remaining components follow the newer state. Enable and Disable ignore repeats.
    for (SceneObject* o : changed) {
        if (!o->IsAlive()) continue;
        // Index loop: a callback may add components.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive()) continue;
            if (o->activeInHierarchy_) {
                if (!c.awoken_)
                    Wake(c);
                else if (c.enabled_)
                    Enable(c);
            } else {
                Disable(c);
            }
        }
    }
}

void Scene::Activate() {
    auto& impl = *impl_;
    if (impl.live) return;
    // Set before the first Awake, as Wake refuses to run otherwise and components added by
    // callbacks must wake themselves.
    impl.live = true;
    // A copy, because an Awake that adds components would grow the original vector during the
    // walk. The stable sort keeps creation order among equal priorities.
    std::vector<Component*> order(impl.components.begin(), impl.components.end());
    std::stable_sort(order.begin(), order.end(), [](Component* a, Component* b) {
        return a->ExecutionPriority() > b->ExecutionPriority();
    });
    // Components created while waking are woken by their own creation.
    std::vector<Handle<Component>> handles(order.begin(), order.end());
    for (auto& h : handles)
        if (Component* c = h.Get()) impl.Wake(*c);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
    return impl_->Clone(original, parent, nullptr, nullptr);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    return impl_->Clone(original, parent, &position, &rotation);
}

SceneObject& Scene::Impl::Clone(const SceneObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    detail::CloneRemap remap;
    // The current remap is saved and put back, so a copy made while another is in progress does
    // not disturb the outer one.
    detail::CloneRemap* previous = detail::CloneRemap::Current();
    detail::CloneRemap::Current() = &remap;
    ++holdWake;
    SceneObject& copy = CloneTree(original, position ? nullptr : parent, remap);
    copy.SetName(original.name() + "(Clone)");
    // Runs only once the whole tree is copied, since a handle may refer to an object that is
    // copied later than its holder.
    remap.Apply();
    detail::CloneRemap::Current() = previous;
    if (position) {
        // Placed in the world first, then parented keeping that placement, all before anything wakes.
        copy.transform_.SetPosition(*position);
        copy.transform_.SetRotation(*rotation);
        copy.transform_.SetParent(parent, true);
    }
    --holdWake;
    WakeTree(copy);
    return copy;
}

// Builds one object and then its children, without waking anything. It links the parent directly
// instead of calling SetParent, and so works out the active flag itself; the parent's flag is
// already final because parents are copied first.
SceneObject& Scene::Impl::CloneTree(const SceneObject& original, Transform* parent,
                                    detail::CloneRemap& remap) {
    objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(self, original.name())));
    SceneObject& copy = *objects.back();
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
        parent->TouchTree();
    }
    copy.activeInHierarchy_ = copy.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    remap.Map(original, copy);
    remap.Map(original.transform_, copy.transform_);
    for (const auto& c : original.components_) {
        if (!c->IsAlive()) continue;
        if (!c->clone_) {
            Log::Error("Instantiate: a component of \"" + original.name() + "\" cannot be copied; left out");
            continue;
        }
        std::unique_ptr<Component> cc = c->clone_(*c);
        // Attach does not set the type id, so it is copied beforehand, while the copy is not yet
        // registered.
        cc->typeId_ = c->typeId_;
        remap.Map(*c, *cc);
        copy.Attach(std::move(cc), c->clone_);
    }
    for (Transform* child : original.transform_.Children())
        if (child->IsAlive()) CloneTree(child->gameObject(), &copy.transform_, remap);
    return copy;
}

// Wakes a parent's components before those of its children. Unlike Activate, it follows the tree
// and does not sort by ExecutionPriority.
void Scene::Impl::WakeTree(SceneObject& o) {
    if (!live || !o.activeInHierarchy()) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) Wake(*o.components_[i]);
    // Copy: a callback may re-parent.
    auto children = o.transform_.Children();
    for (Transform* child : children)
        if (child->IsAlive()) WakeTree(child->gameObject());
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    assert(object.IsAlive() && "destroying an object twice");
    if (!object.IsAlive()) return;
    if (delaySeconds > 0) {
        const double at = impl_->scaledNow + static_cast<double>(delaySeconds);
        // Held by handle, because the object may be destroyed earlier; EndFrame then drops the
        // entry.
        impl_->delayed.push_back({Handle<SceneObject>(&object), at});
        return;
    }
    impl_->EndObject(object);
}

void Scene::Destroy(Component& component) {
    assert(component.IsAlive() && "destroying a component twice");
    if (!component.IsAlive()) return;
    // Marked dead before the callbacks, so that OnDisable and OnDestroy already see it as
    // destroyed and cannot destroy it again.
    component.MarkDead();
    component.transform().TouchTree();
    impl_->hasDead = true;
    Impl::HostEnded(component);
    impl_->EndComponent(component);
}

// A component that never awoke gets neither OnDisable nor OnDestroy. For the others Disable calls
// OnDisable only if they were enabled.
void Scene::Impl::EndComponent(Component& c) {
    if (!c.awoken_) return;
    Disable(c);
    c.OnDestroy();
}

void Scene::Impl::EndObject(SceneObject& root) {
    std::vector<SceneObject*> tree;
    // Gathers parents before children, which is also the order of the callbacks. A branch that is
    // already dead is skipped whole.
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.IsAlive()) return;
        tree.push_back(&o);
        for (Transform* child : o.transform_.Children()) collect(child->gameObject());
    };
    collect(root);
    root.transform_.TouchTree();
    // Everything reads as destroyed before the first callback runs.
    std::vector<Component*> ending;
    for (SceneObject* o : tree) {
        o->MarkDead();
        o->transform_.MarkDead();
        for (auto& c : o->components_)
            if (c->IsAlive()) {
                c->MarkDead();
                HostEnded(*c);
                ending.push_back(c.get());
            }
    }
    hasDead = true;
    for (Component* c : ending) EndComponent(*c);
}

void Scene::EndFrame(double scaledNow) {
    auto& impl = *impl_;
    impl.scaledNow = scaledNow;
    if (!impl.delayed.empty()) {
        // Due entries are moved out first, since a callback may add a delayed destroy and so
        // change the vector being filtered. The handle is asked again below, because ending one
        // object may have ended another.
        std::vector<Impl::Delayed> due;
        std::erase_if(impl.delayed, [&](const Impl::Delayed& d) {
            if (!d.object) return true;
            if (d.at > scaledNow) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (SceneObject* o = d.object.Get()) impl.EndObject(*o);
    }
    impl.Free();
}

void Scene::DestroyAll() {
    // Works on a snapshot of the roots, so objects that callbacks create meanwhile are not
    // included. Memory is released only by Free.
    for (SceneObject* root : RootObjects()) impl_->EndObject(*root);
}

// Removes raw pointers to the dead from every list first and deletes their owners last; the other
// way round, the IsAlive tests would read freed memory.
void Scene::Impl::Free() {
    if (!hasDead) return;
    // What routines hold on the dead (their coroutine frames) goes while the dead can still be read.
    if (beforeFree) beforeFree();
    hasDead = false;
    std::erase_if(components, [this](Component* c) {
        if (c->IsAlive()) return false;
        LeaveLists(*c);
        return true;
    });
    // The queue may still hold components that died before their Start.
    std::erase_if(startQueue, [](Component* c) { return !c->IsAlive(); });
    for (TypeEntry* list : typeLists) std::erase_if(list->items, [](Component* c) { return !c->IsAlive(); });
    for (auto& o : objects) {
        if (o->IsAlive()) {
            std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
        } else {
            // A live parent must forget its dead child before the child goes.
            if (Transform* p = o->transform_.parent_; p && p->IsAlive()) o->transform_.Detach();
        }
    }
    std::erase_if(objects, [](const auto& o) { return !o->IsAlive(); });
}

// A component that has started joins the update lists here, so RunUpdates called afterwards
// reaches it in the same frame. The queue may name a component twice after a disable and enable;
// started_ makes the second entry do nothing.
void Scene::RunStarts() {
    auto& impl = *impl_;
    if (impl.startQueue.empty()) return;
    // Components enabled by a Start wait for the next frame.
    auto queue = std::move(impl.startQueue);
    impl.startQueue.clear();
    for (Component* c : queue) {
        if (c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
        // Start may have disabled or destroyed the component, which clears enableCalled_ and keeps
        // it out of the lists.
        if (c->enableCalled_) impl.JoinLists(*c);
    }
}

void Scene::RunUpdates() {
    auto& list = impl_->updates;
    list.Settle();
    // Components that stop running meanwhile leave holes; those that start running join next frame.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list.items[i]) c->Update();
}

// Settles on its own just before its loop, so a component that leaves or joins during the updates
// is already accounted for here.
void Scene::RunLateUpdates() {
    auto& list = impl_->lateUpdates;
    list.Settle();
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list.items[i]) c->LateUpdate();
}

}  // namespace engine
