/*
 * Switches a level object between its day and night variants. Start gathers the renderers,
 * subscribes to the day change and shows the current state; later events reach DayChangeChange,
 * which picks the fade time and passes it to OnDayChange. That method runs ShowVariant for each
 * variant present and then calls OnChangeDone.
 */
#include "game/world/DayNightObj.h"

#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/world/LevelPlayer.h"

namespace game {

namespace {

std::vector<engine::Handle<engine::MeshRenderer>> GatherRenderers(const engine::SceneObject& variant) {
    std::vector<engine::Handle<engine::MeshRenderer>> out;
    for (engine::MeshRenderer* r : variant.GetComponentsInChildren<engine::MeshRenderer>(true))
        out.emplace_back(r);
    return out;
}

}  // namespace

void DayNightObj::Start() {
    if (dayGo) dayRenderers = GatherRenderers(*dayGo);
    if (nightGo) nightRenderers = GatherRenderers(*nightGo);
    if (GM::ins && GM::ins->sceneSetup) {
        // Remembered so that OnDestroy unsubscribes from this same object, even if the game
        // manager is gone or points elsewhere by then.
        subscribed_ = GM::ins->sceneSetup;
        subscribed_->OnDayChangeEvent.Add(this, &DayNightObj::DayChangeChange);
    }
    OnDayChange(0);
}

void DayNightObj::OnDestroy() {
    if (SceneSetup* setup = subscribed_.Get())
        setup->OnDayChangeEvent.Remove(this, &DayNightObj::DayChangeChange);
}

void DayNightObj::DayChangeChange() {
    float time = 0;
    if (const engine::Component* player = LevelPlayer::Actor()) {
        const engine::Vector3 d = player->transform().position() - transform().position();
        // Compares squares, height included: offsets of 18 and 24 give exactly 900, which no
        // longer counts as near.
        if (d.SqrMagnitude() < kNearDistanceSqr) time = kNearFadeTime;
    }
    OnDayChange(time);
}

void DayNightObj::OnDayChange(float time) {
    // The old fades must stop first; left running, they would also write "_Hide", and their
    // completion would apply the outdated activation.
    if (nightTween) nightTween->Kill();
    if (dayTween) dayTween->Kill();
    nightTween.reset();
    dayTween.reset();
    const SceneSetup* setup = GM::ins ? GM::ins->sceneSetup.Get() : nullptr;
    const bool isDay = setup ? setup->isDay : true;
    if (engine::SceneObject* night = nightGo.Get())
        nightTween = ShowVariant(night, nightRenderers, !isDay, time);
    if (engine::SceneObject* day = dayGo.Get()) dayTween = ShowVariant(day, dayRenderers, isDay, time);
    OnChangeDone();
}

engine::TweenPtr DayNightObj::ShowVariant(engine::SceneObject* variant,
                                          const std::vector<engine::Handle<engine::MeshRenderer>>& renderers,
                                          bool show, float time) {
    if (show) variant->SetActive(true);
    engine::MeshRenderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    // The first renderer decides for the whole variant; without one there is nothing to fade.
    if (!first || first->material().shaderName != kFadeShader) {
        variant->SetActive(show);
        return nullptr;
    }
    for (const auto& r : renderers)
        if (r) r->material().SetFloat("_IsShow", show ? 1.0f : 0.0f);

    engine::Handle<engine::MeshRenderer> lead = renderers.front();
    engine::Handle<engine::SceneObject> target = variant;
    auto tween = engine::Tweens::To(
        *this, [lead] { return lead ? lead->material().GetFloat("_Hide") : 0.0f; },
        [&renderers](float v) {
            for (const auto& r : renderers)
                if (r) r->material().SetFloat("_Hide", v);
        },
        show ? 0.0f : 1.0f, time);
    tween->SetEase(engine::Ease::Linear).SetUpdate(true).OnComplete([target, show] {
        if (target) target->SetActive(show);
    });
    return tween;
}

}  // namespace game
