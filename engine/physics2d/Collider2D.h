#pragma once
// 2D collider data (shapes, offset, trigger flag) and the hit records that physics queries fill.
// Data only: nothing here simulates.

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = false;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
};

class EdgeCollider2D final : public Collider2D {
public:
    float edgeRadius = 0;
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
};

struct RaycastHit2D {
    Vector2 point, normal;
    float distance = 0;
    Handle<Collider2D> collider;
};

// A 3D ray-cast hit record, as the 3D physics queries fill it.
struct RaycastHit {
    Vector3 point, normal;
    float distance = 0;
    Handle<Component> collider;
};

}  // namespace engine
