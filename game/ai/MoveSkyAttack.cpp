#include "game/ai/MoveSkyAttack.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {

namespace {

// The first attack area on the marker or on its children that are shown themselves. The marker's own
// shown state does not count: the day and night trees of one enemy may share the marker, and the task
// that initialises second finds it hidden by the first.
AttackObject* SlamAreaOf(engine::SceneObject& o) {
    if (AttackObject* area = o.GetComponent<AttackObject>()) return area;
    for (engine::Transform* child : o.transform().Children())
        if (child->gameObject().activeSelf())
            if (AttackObject* area = SlamAreaOf(child->gameObject())) return area;
    return nullptr;
}

}  // namespace

void MoveSkyAttack::DeclareParameters(engine::TaskParameters& p) {
    p.Add("upDownAttack", upDownAttack);
    p.Add("efx", efx);
    p.Add("flySpeed", flySpeed);
    p.Add("followTime", followTime);
    p.Add("downTime", downTime);
}

std::string MoveSkyAttack::OnInit() {
    if (engine::Transform* marker = upDownAttack.value()) {
        range = marker->Find("Bg/Range");
        attackObject = SlamAreaOf(marker->gameObject());
        shakeSource = marker->gameObject().GetComponent<engine::CameraImpulseSource>();
    }
    const ActorBase* player = GetPlayerActor();
    playerTrans = player ? &player->transform() : nullptr;
    ShowMarker(false);
    return EnemyTaskBase::OnInit();
}

void MoveSkyAttack::ShowMarker(bool shown) const {
    if (engine::Transform* marker = upDownAttack.value()) marker->gameObject().SetActive(shown);
}

void MoveSkyAttack::ShowEfx(bool shown) const {
    if (engine::Transform* e = efx.value()) e->gameObject().SetActive(shown);
}

void MoveSkyAttack::OnStart() {
    ShowMarker(false);
    // The range starts from nothing, so the size reached in the last attack does not show when the
    // marker reappears.
    if (engine::Transform* r = range.Get()) r->SetLocalScale(engine::Vector3::Zero());
    // Two routines at once would both move the enemy, so the old one goes first.
    engine::StopRoutine(routine);
    routine = {};
    if (GM* gm = GM::ins) routine = gm->StartRoutine(SkyAttack(this));
}

// Call this after every wait and use only what it returns: the task may be gone by then, and a
// pointer kept from before the wait would dangle.
MoveSkyAttack* MoveSkyAttack::Going(const engine::Handle<MoveSkyAttack>& self) {
    MoveSkyAttack* task = self.Get();
    if (!task) return nullptr;
    const EnemyActor* enemy = task->selfActor.Get();
    if (enemy && !enemy->isDie && enemy->gameObject().activeInHierarchy()) return task;
    task->ShowMarker(false);
    task->ShowEfx(false);
    task->EndAction();
    return nullptr;
}

engine::Routine MoveSkyAttack::SkyAttack(engine::Handle<MoveSkyAttack> self) {
    MoveSkyAttack* t = Going(self);
    if (!t) co_return;
    if (engine::Animator* anim = t->Anim()) anim->Play(kWindUpState);
    co_await engine::WaitForSeconds{Expand::GetClipLength(t->Anim(), kWindUpState)};
    if (!(t = Going(self))) co_return;

    if (engine::Animator* anim = t->Anim()) {
        anim->Play(kHoverState);
        anim->SetBool("Runing", false);
    }
    t->ShowEfx(true);
    // Rise by about flyHeight, one step a frame.
    for (float h = t->flyHeight; t->flySpeed > 0 && h > 0;) {
        // The last step is not cut to fit, so the rise can pass flyHeight by less than one step.
        // At speed 10 a height of 10 takes about a second.
        const float step = t->flySpeed * engine::Time::deltaTime();
        h -= step;
        t->selfActor->transform().Translate({0, step, 0});
        co_await engine::NextFrame{};
        if (!(t = Going(self))) co_return;
    }

    // Hover over the player while the marker follows it and its range grows.
    t->ShowMarker(true);
    for (float time = 0; time < t->followTime;) {
        time += engine::Time::deltaTime();
        if (engine::Transform* r = t->range.Get()) {
            // The loop runs only with followTime above 0, which keeps this division valid. At 1.5
            // of 3 seconds the scale is 0.5; the clamp holds it at 1 when the last frame
            // overshoots.
            const float s = std::min(1.0f, time / t->followTime);
            r->SetLocalScale({s, s, s});
        }
        if (const engine::Transform* player = t->playerTrans.Get()) {
            const engine::Vector3 q = player->position();
            engine::Transform& body = t->selfActor->transform();
            // The enemy keeps its own height, while the marker takes the player's full position
            // and so also sets the landing height.
            body.SetPosition({q.x, body.position().y, q.z});
            if (engine::Transform* marker = t->upDownAttack.value()) marker->SetPosition(q);
        }
        co_await engine::NextFrame{};
        if (!(t = Going(self))) co_return;
    }

    // Drop onto the marker, which stays where it is now.
    engine::Transform* marker = t->upDownAttack.value();
    // Copied before the drop, so the player's later movement no longer matters. Without a marker
    // the enemy's own position is used and there is nothing to fall.
    const engine::Vector3 landing = marker ? marker->position() : t->selfActor->transform().position();
    {
        engine::Transform& body = t->selfActor->transform();
        if (t->downTime > 0) {
            // Fixed once for the whole fall: 10 units in 0.5 seconds gives 20 per second.
            const float speed = (body.position().y - landing.y) / t->downTime;
            while (t->selfActor->transform().position().y > landing.y + kLanded) {
                // Written again each frame to hold the marker in place even if something else
                // moves it.
                if (engine::Transform* m = t->upDownAttack.value()) m->SetPosition(landing);
                t->selfActor->transform().Translate({0, -speed * engine::Time::deltaTime(), 0});
                co_await engine::NextFrame{};
                if (!(t = Going(self))) co_return;
            }
        } else if (body.position().y > landing.y) {
            const engine::Vector3 p = body.position();
            body.SetPosition({p.x, landing.y, p.z});
        }
    }

    // The slam.
    if (AttackObject* area = t->attackObject.Get()) area->Attack();
    if (engine::CameraImpulseSource* shake = t->shakeSource.Get()) shake->GenerateImpulse({0, -1, 0});
    t->ShowMarker(false);
    t->ShowEfx(false);
    if (engine::Animator* anim = t->Anim()) anim->Play(kWindUpState);
    co_await engine::WaitForSeconds{Expand::GetClipLength(t->Anim(), kWindUpState)};
    // Marker and effect are already hidden, so only the task's existence counts here, not whether
    // the enemy still lives.
    if (MoveSkyAttack* task = self.Get()) task->EndAction();
}

}  // namespace game
