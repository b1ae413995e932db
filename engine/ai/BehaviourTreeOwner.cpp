#include "engine/ai/BehaviourTreeOwner.h"

#include <algorithm>

#include "engine/ai/TreeRun.h"
#include "engine/platform/Log.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

struct Owners {
    std::vector<BehaviourTreeOwner*> list;  // creation order
    int ticking = 0;
    bool holes = false;  // owners that went during a tick leave nullptr until it ends
};

// Never destroyed: owners of scenes torn down at exit still unregister from it.
Owners& AllOwners() {
    static auto* all = new Owners;
    return *all;
}

// The frame's behaviour-tree slot: the one place where trees are ticked.
void RegisterTreeTicks() {
    Engine::Register(FrameSlot::BehaviourTrees, &BehaviourTreeOwner::TickAll);
}

}  // namespace

BehaviourTreeOwner::BehaviourTreeOwner() {
    RegisterTreeTicks();
    AllOwners().list.push_back(this);
}

BehaviourTreeOwner::BehaviourTreeOwner(const BehaviourTreeOwner& other)
    : Component(other), repeat(other.repeat), graph_(other.graph_) {
    AllOwners().list.push_back(this);
}

BehaviourTreeOwner::~BehaviourTreeOwner() {
    Owners& all = AllOwners();
    auto it = std::find(all.list.begin(), all.list.end(), this);
    if (it == all.list.end()) return;
    if (all.ticking > 0) {
        *it = nullptr;
        all.holes = true;
    } else {
        all.list.erase(it);
    }
}

void BehaviourTreeOwner::TickAll() {
    // A frame of no scaled time (a pause) moves no tree: nothing may start, check or act in it.
    if (!(Time::deltaTime() > 0)) return;
    Owners& all = AllOwners();
    ++all.ticking;
    // Owners made during the ticks wait for the next frame.
    const std::size_t count = all.list.size();
    for (std::size_t i = 0; i < count; ++i) {
        BehaviourTreeOwner* owner = all.list[i];
        if (owner && owner->running_ && owner->isActiveAndEnabled()) owner->Tick();
    }
    if (--all.ticking == 0 && all.holes) {
        all.holes = false;
        std::erase(all.list, nullptr);
    }
}

void BehaviourTreeOwner::SetGraph(std::shared_ptr<const BehaviourTree> graph) {
    if (!graph) {
        Log::Warning(Describe() + ": no tree given (a refused file?); it keeps " +
                     (graph_ ? "\"" + graph_->source() + "\"" : std::string("none")));
        return;
    }
    if (graph == graph_) return;
    const bool wasRunning = running_;
    StopTree();
    graph_ = std::move(graph);
    if (wasRunning) StartTree();
}

void BehaviourTreeOwner::StartTree() {
    if (running_) return;
    if (!graph_) {
        Log::Warning(Describe() + ": there is no tree to start");
        return;
    }
    if (!isActiveAndEnabled()) return;
    detail::TreeRun& run = RunOf(graph_);
    current_ = &run;
    run.Init();
    // A task's initialisation may have deactivated the object.
    if (isActiveAndEnabled()) running_ = true;
}

void BehaviourTreeOwner::StopTree() {
    if (!running_) return;
    running_ = false;
    if (current_) current_->Stop();
}

void BehaviourTreeOwner::RestartTree() {
    StopTree();
    StartTree();
}

void BehaviourTreeOwner::OnDisable() {
    StopTree();
}

void BehaviourTreeOwner::Tick() {
    detail::TreeRun* run = current_;
    if (!run) return;
    const TaskStatus result = run->Tick();
    // The tick may have stopped, restarted or swapped the tree; then its result is no news.
    if (result == TaskStatus::Running || run != current_ || !running_) return;
    if (!repeat) running_ = false;
}

detail::TreeRun& BehaviourTreeOwner::RunOf(const std::shared_ptr<const BehaviourTree>& graph) {
    for (const auto& run : runs_)
        if (run->tree() == graph) return *run;
    runs_.push_back(std::make_unique<detail::TreeRun>(graph, *this));
    return *runs_.back();
}

std::string BehaviourTreeOwner::Describe() const {
    return "BehaviourTreeOwner on \"" + gameObject().name() + "\"";
}

}  // namespace engine
