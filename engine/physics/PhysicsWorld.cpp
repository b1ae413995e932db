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
}

void PhysicsWorld::Remove(Collider& c) {
    assert(!stepping_ && "the physics world changed during a physics step");
    if (!c.inWorld_) return;
    c.inWorld_ = false;
    std::erase(colliders_, &c);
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
        std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
    }
    for (Pending& p : pending_)
        if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
}

void PhysicsWorld::Step() {
    stepping_ = true;
    const std::size_t n = colliders_.size();
    shapes_.resize(n);
    mins_.resize(n);
    maxs_.resize(n);
    std::vector<std::size_t> triggers;
    for (std::size_t i = 0; i < n; ++i) {
        const Collider::Placed& placed = colliders_[i]->Placement();
        shapes_[i] = placed.shape;
        mins_[i] = placed.min;
        maxs_[i] = placed.max;
        if (colliders_[i]->isTrigger) triggers.push_back(i);
    }
    // Pairs with at least one trigger, on two different objects, as indices in creation order.
    std::vector<std::pair<std::size_t, std::size_t>> touching;
    for (std::size_t t : triggers) {
        for (std::size_t j = 0; j < n; ++j) {
            if (j == t || (j < t && colliders_[j]->isTrigger)) continue;  // a pair of triggers counts once
            if (&colliders_[j]->gameObject() == &colliders_[t]->gameObject()) continue;
            if (!BoundsMeet(mins_[t], maxs_[t], mins_[j], maxs_[j])) continue;
            if (Overlaps(shapes_[t], shapes_[j])) touching.emplace_back(std::min(t, j), std::max(t, j));
        }
    }
    std::sort(touching.begin(), touching.end());

    // Both lists are in creation order of (a, b): one merge tells entered, stayed and left pairs apart.
    auto key = [](const Collider* a, const Collider* b) { return std::pair{a->serial_, b->serial_}; };
    std::vector<Contact> next;
    next.reserve(touching.size());
    std::size_t old = 0;
    for (const auto& [i, j] : touching) {
        Collider* a = colliders_[i];
        Collider* b = colliders_[j];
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
