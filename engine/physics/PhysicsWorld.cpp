#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/scene/SceneManager.h"

namespace engine::detail {
namespace {

bool BoundsMeet(Vector3 minA, Vector3 maxA, Vector3 minB, Vector3 maxB) {
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y && minA.z <= maxB.z &&
           minB.z <= maxA.z;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders of scenes torn down at exit still leave it.
    static auto* world = new PhysicsWorld;
    return *world;
}

void PhysicsWorld::Add(Collider& c) {
    assert(!stepping_ && "the physics world changed during a physics step");
    if (c.inWorld_) return;
    const auto at =
        std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                         [](const Collider* x, std::uint64_t serial) { return x->serial_ < serial; });
    colliders_.insert(at, &c);
    c.inWorld_ = true;
    // Placed at the next look: the code that made it may set its shape first.
    unplaced_.push_back(&c);
    c.indexedBy_ = &c.transform();
    byTransform_[c.indexedBy_].push_back(&c);
    Transform::RecordMoves(true);
}

void PhysicsWorld::Unindex(Collider& c) {
    grid_.Erase(c);
    std::erase(unplaced_, &c);
    const auto it = byTransform_.find(c.indexedBy_);
    c.indexedBy_ = nullptr;
    if (it == byTransform_.end()) return;
    std::erase(it->second, &c);
    if (it->second.empty()) byTransform_.erase(it);
}

void PhysicsWorld::Replace(Collider& c) {
    const Collider::Placed& placed = c.Placement();
    grid_.Place(c, placed.min, placed.max);
}

void PhysicsWorld::Sync() {
    for (Collider* c : unplaced_) Replace(*c);
    unplaced_.clear();
    if (shapeEditsSeen_ != shapeEdits) {
        // Shape settings are plain values that say only that one of them changed somewhere.
        shapeEditsSeen_ = shapeEdits;
        for (Collider* c : colliders_) Replace(*c);
    }
    // A transform that moved moves every collider on it and under it.
    Transform::TakeMoved(moved_);
    for (const Transform* t : moved_) {
        walk_.assign(1, const_cast<Transform*>(t));
        while (!walk_.empty()) {
            const Transform* at = walk_.back();
            walk_.pop_back();
            if (const auto it = byTransform_.find(at); it != byTransform_.end())
                for (Collider* c : it->second) Replace(*c);
            walk_.insert(walk_.end(), at->Children().begin(), at->Children().end());
        }
    }
}

void PhysicsWorld::Near(Vector3 min, Vector3 max, std::vector<Collider*>& out) {
    Sync();
    grid_.Gather(min, max, colliders_, out);
}

void PhysicsWorld::Remove(Collider& c) {
    assert(!stepping_ && "the physics world changed during a physics step");
    if (!c.inWorld_) return;
    c.inWorld_ = false;
    std::erase(colliders_, &c);
    Unindex(c);
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.a != &c && k.b != &c) return false;
        ended.push_back(k);
        return true;
    });
    // An unloading scene is no longer the active one; its teardown tells nobody.
    if (ended.empty() || SceneManager::Active() != &c.scene()) return;
    // The contacts are gone before anyone hears of it, so a listener that changes the world sees it
    // without them. Each side hears only of a contact it was told had begun.
    for (const Contact& k : ended) {
        if (k.enteredA) Notify(*k.a, Event::Exit, *k.b);
        if (k.enteredB) Notify(*k.b, Event::Exit, *k.a);
    }
}

void PhysicsWorld::Forget(Collider& c) {
    if (c.inWorld_) {
        c.inWorld_ = false;
        std::erase(colliders_, &c);
        Unindex(c);
        std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
    }
    for (Pending& p : pending_)
        if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
}

void PhysicsWorld::Step() {
    Sync();
    stepping_ = true;
    // Pairs with at least one trigger, on two different objects, by creation order.
    std::vector<std::pair<Collider*, Collider*>> touching;
    for (Collider* t : colliders_) {
        if (!t->isTrigger) continue;
        const Collider::Placed& own = t->Placement();
        grid_.Gather(own.min, own.max, colliders_, near_);
        for (Collider* other : near_) {
            // A pair of triggers counts once.
            if (other == t || (other->serial_ < t->serial_ && other->isTrigger)) continue;
            if (&other->gameObject() == &t->gameObject()) continue;
            const Collider::Placed& placed = other->Placement();
            if (!BoundsMeet(own.min, own.max, placed.min, placed.max)) continue;
            if (Overlaps(own.shape, placed.shape))
                touching.push_back(other->serial_ < t->serial_ ? std::pair{other, t} : std::pair{t, other});
        }
    }
    std::sort(touching.begin(), touching.end(), [](const auto& x, const auto& y) {
        return std::pair{x.first->serial_, x.second->serial_} <
               std::pair{y.first->serial_, y.second->serial_};
    });

    // Both lists are in creation order of (a, b): one merge tells entered, stayed and left pairs apart.
    auto key = [](const Collider* a, const Collider* b) { return std::pair{a->serial_, b->serial_}; };
    std::vector<Contact> next;
    next.reserve(touching.size());
    std::size_t old = 0;
    for (const auto& [a, b] : touching) {
        const auto k = key(a, b);
        for (; old < contacts_.size() && key(contacts_[old].a, contacts_[old].b) < k; ++old) {
            const Contact& gone = contacts_[old];
            pending_.push_back({Event::Exit, gone.a, gone.b, gone.id, gone.enteredA, gone.enteredB});
        }
        if (old < contacts_.size() && key(contacts_[old].a, contacts_[old].b) == k) {
            next.push_back(contacts_[old++]);
            pending_.push_back({Event::Stay, a, b, next.back().id});
        } else {
            next.push_back({a, b, nextContact_++});
            pending_.push_back({Event::Enter, a, b, next.back().id});
        }
    }
    for (; old < contacts_.size(); ++old) {
        const Contact& gone = contacts_[old];
        pending_.push_back({Event::Exit, gone.a, gone.b, gone.id, gone.enteredA, gone.enteredB});
    }
    contacts_ = std::move(next);
    stepping_ = false;
}

PhysicsWorld::Contact* PhysicsWorld::Find(const Collider& a, const Collider& b, std::uint64_t id) {
    const auto k = std::pair{a.serial_, b.serial_};
    const auto it =
        std::lower_bound(contacts_.begin(), contacts_.end(), k, [](const Contact& c, const auto& key) {
            return std::pair{c.a->serial_, c.b->serial_} < key;
        });
    return it != contacts_.end() && it->a == &a && it->b == &b && it->id == id ? &*it : nullptr;
}

void PhysicsWorld::Deliver() {
    // Index loop over a list that listeners may reach: a collider that goes is cleared from it, and
    // events of contacts that ended in the meantime are dropped.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending e = pending_[i];
        if (!e.a) continue;
        if (e.event == Event::Exit) {
            if (e.toA) Notify(*e.a, Event::Exit, *e.b);
            if (e.toB && pending_[i].a) Notify(*e.b, Event::Exit, *e.a);
            continue;
        }
        Contact* k = Find(*e.a, *e.b, e.contact);
        if (!k) continue;
        if (e.event == Event::Enter) k->enteredA = true;
        Notify(*e.a, e.event, *e.b);
        if (!pending_[i].a || !(k = Find(*e.a, *e.b, e.contact))) continue;
        if (e.event == Event::Enter) k->enteredB = true;
        Notify(*e.b, e.event, *e.a);
    }
    pending_.clear();
}

void PhysicsWorld::Notify(Collider& side, Event event, Collider& other) {
    SceneObject& object = side.gameObject();
    if (!object.IsAlive()) return;
    // Index loop: a listener may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* listener = ComponentCast<TriggerListener>(c);
        if (!listener) continue;
        switch (event) {
            case Event::Enter:
                listener->OnTriggerEnter(other);
                break;
            case Event::Stay:
                listener->OnTriggerStay(other);
                break;
            case Event::Exit:
                listener->OnTriggerExit(other);
                break;
        }
    }
}

}  // namespace engine::detail
