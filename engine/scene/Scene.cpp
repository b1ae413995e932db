#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/platform/Log.h"

namespace engine {

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && object_ && object_->activeInHierarchy();
}

void Component::Update() { hasUpdate_ = false; }
void Component::LateUpdate() { hasLateUpdate_ = false; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !awoken_ || !IsAlive()) return;
    if (enabled) {
        if (object_->activeInHierarchy()) object_->scene().Enable(*this);
    } else {
        object_->scene().Disable(*this);
    }
}

// ---- SceneObject ----

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {
    SetTokenName(name_);
}

SceneObject::~SceneObject() { components_.clear(); }

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    SetTokenName(name_);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    const Transform* parent = transform_.Parent();
    scene_->RefreshActive(*this, parent ? parent->gameObject().activeInHierarchy_ : true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, Component::CloneFn clone) {
    assert(IsAlive() && "adding a component to a destroyed object");
    Component& c = *component;
    c.object_ = this;
    c.clone_ = clone;
    components_.push_back(std::move(component));
    scene_->Register(c);
    scene_->Wake(c);
    return c;
}

// ---- Transform ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Transform.SetParent: a transform cannot become a child of its own descendant");
        return;
    }
    assert(!parent || &parent->gameObject().scene() == &object_->scene());
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    object_->scene().RefreshActive(*object_, parent ? parent->gameObject().activeInHierarchy() : true);
}

void Transform::Detach() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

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

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    const auto size = static_cast<int>(siblings.size());
    const int at = index < 0 || index > size ? size : index;
    siblings.insert(siblings.begin() + at, this);
}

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

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 v = rotation().Inverse() * (world - position());
    const Vector3 s = lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - position();
    if (dir.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, up));
}

// ---- Scene ----

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAll();
    Free();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->IsAlive() && !o->transform().Parent()) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->IsAlive() && o->name() == name) return o.get();
    return nullptr;
}

void Scene::Register(Component& c) {
    components_.push_back(&c);
    updates_.push_back(&c);
    lateUpdates_.push_back(&c);
}

void Scene::Wake(Component& c) {
    if (!live_ || holdWake_ > 0 || c.awoken_ || !c.IsAlive() || !c.gameObject().activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && c.IsAlive() && c.gameObject().activeInHierarchy()) Enable(c);
}

void Scene::Enable(Component& c) {
    if (c.enableCalled_) return;
    c.enableCalled_ = true;
    if (!c.started_) startQueue_.push_back(&c);
    c.OnEnable();
}

void Scene::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.OnDisable();
}

void Scene::RefreshActive(SceneObject& root, bool parentActive) {
    // Settle every flag of the subtree first, so callbacks see the final state.
    std::vector<SceneObject*> changed;
    std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool pa) {
        const bool now = o.activeSelf_ && pa;
        if (now == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = now;
        if (!now) ++o.deactivations_;
        changed.push_back(&o);
        for (Transform* child : o.transform_.Children()) walk(child->gameObject(), now);
    };
    walk(root, parentActive);
    if (!live_) return;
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
    if (live_) return;
    live_ = true;
    std::vector<Component*> order(components_.begin(), components_.end());
    std::stable_sort(order.begin(), order.end(),
                     [](Component* a, Component* b) { return a->ExecutionPriority() > b->ExecutionPriority(); });
    // Components created while waking are woken by their own creation.
    std::vector<Handle<Component>> handles(order.begin(), order.end());
    for (auto& h : handles)
        if (Component* c = h.Get()) Wake(*c);
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
    detail::CloneRemap remap;
    detail::CloneRemap* previous = detail::CloneRemap::Current();
    detail::CloneRemap::Current() = &remap;
    ++holdWake_;
    std::vector<SceneObject*> made;
    SceneObject& copy = CloneTree(original, parent, remap, made);
    copy.SetName(original.name() + "(Clone)");
    remap.Apply();
    detail::CloneRemap::Current() = previous;
    --holdWake_;
    WakeTree(copy);
    return copy;
}

SceneObject& Scene::CloneTree(const SceneObject& original, Transform* parent, detail::CloneRemap& remap,
                              std::vector<SceneObject*>& made) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, original.name())));
    SceneObject& copy = *objects_.back();
    made.push_back(&copy);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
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
        remap.Map(*c, *cc);
        copy.Attach(std::move(cc), c->clone_);
    }
    for (Transform* child : original.transform_.Children())
        if (child->IsAlive()) CloneTree(child->gameObject(), &copy.transform_, remap, made);
    return copy;
}

void Scene::WakeTree(SceneObject& o) {
    if (!live_ || !o.activeInHierarchy()) return;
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
        delayed_.push_back({Handle<SceneObject>(&object), scaledNow_ + static_cast<double>(delaySeconds)});
        return;
    }
    EndObject(object);
}

void Scene::Destroy(Component& component) {
    assert(component.IsAlive() && "destroying a component twice");
    if (!component.IsAlive()) return;
    component.MarkDead();
    hasDead_ = true;
    EndComponent(component);
}

void Scene::EndComponent(Component& c) {
    if (!c.awoken_) return;
    Disable(c);
    c.OnDestroy();
}

void Scene::EndObject(SceneObject& root) {
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.IsAlive()) return;
        tree.push_back(&o);
        for (Transform* child : o.transform_.Children()) collect(child->gameObject());
    };
    collect(root);
    // Everything reads as destroyed before the first callback runs.
    std::vector<Component*> ending;
    for (SceneObject* o : tree) {
        o->MarkDead();
        o->transform_.MarkDead();
        for (auto& c : o->components_)
            if (c->IsAlive()) {
                c->MarkDead();
                ending.push_back(c.get());
            }
    }
    hasDead_ = true;
    for (Component* c : ending) EndComponent(*c);
}

void Scene::EndFrame(double scaledNow) {
    scaledNow_ = scaledNow;
    if (!delayed_.empty()) {
        std::vector<Delayed> due;
        std::erase_if(delayed_, [&](const Delayed& d) {
            if (!d.object) return true;
            if (d.at > scaledNow) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (SceneObject* o = d.object.Get()) EndObject(*o);
    }
    Free();
}

void Scene::DestroyAll() {
    for (SceneObject* root : RootObjects()) EndObject(*root);
}

void Scene::Free() {
    if (!hasDead_) return;
    hasDead_ = false;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    std::erase_if(components_, dead);
    std::erase_if(updates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(startQueue_, dead);
    for (auto& o : objects_) {
        if (o->IsAlive()) {
            std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
        } else {
            // A live parent must forget its dead child before the child goes.
            if (Transform* p = o->transform_.parent_; p && p->IsAlive()) o->transform_.Detach();
        }
    }
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
}

void Scene::RunStarts() {
    if (startQueue_.empty()) return;
    // Components enabled by a Start wait for the next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
        if (c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        c->Start();
    }
}

// enableCalled_ is true exactly while the component is alive, awake, enabled and active in the
// hierarchy, so one flag stands for all of those here.
void Scene::RunUpdates() {
    bool drop = false;
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c->started_ && c->enableCalled_) {
            c->Update();
            drop |= !c->hasUpdate_;
        }
    }
    if (drop) std::erase_if(updates_, [](Component* c) { return !c->hasUpdate_; });
}

void Scene::RunLateUpdates() {
    bool drop = false;
    const std::size_t n = lateUpdates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdates_[i];
        if (c->started_ && c->enableCalled_) {
            c->LateUpdate();
            drop |= !c->hasLateUpdate_;
        }
    }
    if (drop) std::erase_if(lateUpdates_, [](Component* c) { return !c->hasLateUpdate_; });
}

}  // namespace engine
