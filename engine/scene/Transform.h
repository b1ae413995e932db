#pragma once
// Transform: position, rotation and scale of a scene object, relative to its parent, and the
// ordered list of its children. World values are computed from the parent chain on each read.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/signal/Lifetime.h"

namespace engine {

class SceneObject;

class Transform : public Trackable {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *object_; }

    Transform* Parent() const { return parent_; }
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // A direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) {
        localRotation_ = r;
        Touch();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    // A stamp of the world pose: it grows whenever this transform's local pose or parent changes, or
    // that of any transform above it. Equal stamps mean an unchanged world pose. Main thread only.
    std::uint64_t poseStamp() const;

    // While recording, every transform whose local pose or parent changes is noted once until the
    // notes are taken, so a consumer can follow what moved without looking at every transform (the
    // world poses of its descendants changed as well). Taking hands over the live ones, oldest first.
    // Main thread only.
    static void RecordMoves(bool on);
    static void TakeMoved(std::vector<Transform*>& out);

    // A stamp of the make-up of the tree this transform is the root of: it grows whenever an object
    // of the tree is added, removed, re-parented, re-ordered, activated or deactivated, or one of its
    // components is added, destroyed, enabled or disabled, and when TouchTree is called on any of its
    // transforms (the interface calls it for a change of a rectangle's size). Read it on the root.
    std::uint64_t treeStamp() const { return treeStamp_; }
    // Marks the tree this transform belongs to as changed.
    void TouchTree();

private:
    friend class Scene;
    friend class SceneObject;
    void Detach();
    // Every change takes the next number of one process-wide count, so the largest along the chain
    // to the root changes whenever any pose on it does.
    void Touch() {
        version_ = ++versionCount_;
        if (recordMoves_ && movedSlot_ == kNotMoved) {
            movedSlot_ = moved_.size();
            moved_.push_back(this);
        }
    }
    static inline std::uint64_t versionCount_ = 0;
    static constexpr std::size_t kNotMoved = static_cast<std::size_t>(-1);
    static inline bool recordMoves_ = false;
    static inline std::vector<Transform*> moved_;  // a destroyed one leaves nullptr
    static inline std::uint64_t treeCount_ = 0;

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::uint64_t version_ = ++versionCount_;
    std::size_t movedSlot_ = kNotMoved;  // in moved_
    std::uint64_t treeStamp_ = ++treeCount_;
};

}  // namespace engine
