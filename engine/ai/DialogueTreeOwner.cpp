/*
 * Moves a dialogue through its tree as a small state machine: Begin puts it on node 0, Step runs
 * nodes until one has to wait, and Answer sets the next node and calls Step again. A request
 * carries a number, and its answer counts only while request_ still holds that number; pausing,
 * finishing or accepting an answer sets request_ to 0. Handlers may call back into the owner from
 * inside an event, so the state is written before the event is raised.
 */
#include "engine/ai/DialogueTreeOwner.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {

Event<DialogueTreeOwner&> DialogueTreeOwner::onDialogueStarted;
Event<DialogueTreeOwner&> DialogueTreeOwner::onDialoguePaused;
Event<DialogueTreeOwner&> DialogueTreeOwner::onDialogueFinished;
Event<const SubtitlesRequestInfo&> DialogueTreeOwner::onSubtitlesRequest;
Event<const MultipleChoiceRequestInfo&> DialogueTreeOwner::onMultipleChoiceRequest;

namespace {

using Kind = DialogueTree::NodeKind;

const RegisteredReset kReset{[] {
    DialogueTreeOwner::onDialogueStarted.Clear();
    DialogueTreeOwner::onDialoguePaused.Clear();
    DialogueTreeOwner::onDialogueFinished.Clear();
    DialogueTreeOwner::onSubtitlesRequest.Clear();
    DialogueTreeOwner::onMultipleChoiceRequest.Clear();
}};

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

}  // namespace

// The handle reads empty once the owner is destroyed, so a request kept longer than its owner does
// nothing.
void SubtitlesRequestInfo::Continue() const {
    if (DialogueTreeOwner* owner = dialogue.Get()) owner->Continue(request_);
}

void MultipleChoiceRequestInfo::SelectOption(int index) const {
    if (DialogueTreeOwner* owner = dialogue.Get()) owner->Select(request_, index);
}

void DialogueTreeOwner::SetGraph(std::shared_ptr<const DialogueTree> graph) {
    if (!graph) {
        Log::Warning(Describe() + ": a refused dialogue tree is not taken; the owner keeps its tree");
        return;
    }
    graph_ = std::move(graph);
}

// Bindings are keyed by name, not by actor index, so they still hold after SetGraph brings another
// tree with the same names. Binding a name again replaces its transform.
void DialogueTreeOwner::SetActor(const std::string& name, Transform* transform) {
    const auto it =
        std::find_if(actors_.begin(), actors_.end(), [&](const auto& a) { return a.first == name; });
    if (it != actors_.end())
        it->second = transform;
    else
        actors_.emplace_back(name, transform);
}

void DialogueTreeOwner::StartDialogue() {
    Begin({});
}

void DialogueTreeOwner::StartDialogue(const Trackable& owner, std::function<void(bool completed)> finished) {
    Begin({owner, std::move(finished)});
}

// A refusal answers its own callback with false before any member changes, so refusing a second
// start leaves the running dialogue and its finished_ untouched.
void DialogueTreeOwner::Begin(OwnedFn<void(bool)> finished) {
    if (!IsAlive()) {
        finished(false);
        return;
    }
    if (running_) {
        Log::Warning(Describe() + " runs already: the new start is refused");
        finished(false);
        return;
    }
    if (!graph_) {
        Log::Error(Describe() + " has no dialogue tree to start");
        finished(false);
        return;
    }
    tree_ = graph_;
    node_ = 0;
    running_ = true;
    paused_ = false;
    waiting_ = false;
    // lastRequest_ is not reset with it: if the last run ended on request 4, this one begins at 5,
    // and a late answer to 4 matches nothing.
    request_ = 0;
    finished_ = std::move(finished);
    onDialogueStarted.Raise(*this);
    Step();
}

// node_ stays where it is and waiting_ is cleared, so the Step in Resume runs the same node again
// and sends it out under a new number.
void DialogueTreeOwner::Pause() {
    if (!running_ || paused_) return;
    paused_ = true;
    waiting_ = false;
    request_ = 0;
    onDialoguePaused.Raise(*this);
}

void DialogueTreeOwner::Resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    Step();
}

void DialogueTreeOwner::Stop() {
    if (running_) Finish(false);
}

void DialogueTreeOwner::OnDestroy() {
    Stop();
}

void DialogueTreeOwner::Step() {
    if (stepping_) return;
    stepping_ = true;
    // A loop, not a recursion: answers given inside a request's event only mark the way on, so a
    // long tree answered at once cannot grow the stack. Jumps never loop by themselves (the reader
    // refuses such trees), so every turn either waits, ends, or moves toward a node that waits.
    while (running_ && !paused_ && !waiting_) {
        // kNone is the largest uint32, so this one test covers both a `next` that ends the
        // dialogue and an index past the last node.
        if (node_ >= tree_->nodes().size()) {
            Finish(true);
            // Not a return: a finish handler may have started a new dialogue, whose own Step call
            // came back at once because stepping_ is set. This loop has to run it.
            continue;
        }
        const DialogueTree::Node& node = tree_->nodes()[node_];
        switch (node.kind) {
            case Kind::Say:
                // Set before the request goes out. An answer given inside the event is refused
                // unless waiting_ is true, and setting it afterwards would undo that answer and
                // leave the dialogue waiting.
                waiting_ = true;
                RequestSubtitle(node);
                break;
            case Kind::Choice:
                waiting_ = true;
                RequestChoice(node);
                break;
            case Kind::Jump:
                node_ = node.next;
                break;
            case Kind::End:
                Finish(true);
                break;
        }
    }
    stepping_ = false;
}

void DialogueTreeOwner::RequestSubtitle(const DialogueTree::Node& node) {
    SubtitlesRequestInfo info;
    info.dialogue = this;
    info.statement = node.statement;
    info.actor = ActorInfo(node.actor);
    if (!node.statement.voice.empty()) {
        info.voiceClip = Assets::Find<AudioClip>(node.statement.voice);
        if (!info.voiceClip)
            Log::Warning(Describe() + " at " + tree_->Describe(node_) + ": no voice clip at " +
                         Quoted(node.statement.voice) + "; the line goes without it");
    }
    info.request_ = request_ = ++lastRequest_;
    if (!onSubtitlesRequest.HasListeners()) {
        Log::Info("dialogue: " + (info.actor.name.empty() ? "" : info.actor.name + ": ") +
                  info.statement.text);
        AnswerNextFrame(info.request_, node.next);
        return;
    }
    // Don't read `node` after this: a handler may stop the dialogue and start another tree, which
    // replaces tree_ and may free the node.
    onSubtitlesRequest.Raise(info);
}

void DialogueTreeOwner::RequestChoice(const DialogueTree::Node& node) {
    MultipleChoiceRequestInfo info;
    info.dialogue = this;
    for (const DialogueTree::Option& option : node.options) info.options.push_back(option.statement);
    info.availableTime = node.availableTime;
    info.showLastStatement = node.showLastStatement;
    info.request_ = request_ = ++lastRequest_;
    if (!onMultipleChoiceRequest.HasListeners()) {
        std::string line = "dialogue: choice";
        for (const DialogueStatement& option : info.options) line += " " + Quoted(option.text);
        Log::Info(line + ", takes " + Quoted(info.options.back().text));
        AnswerNextFrame(info.request_, node.options.back().next);
        return;
    }
    onMultipleChoiceRequest.Raise(info);
}

// The request number travels with the delayed call, so a pause, stop or restart before it fires
// turns it into a stale answer.
void DialogueTreeOwner::AnswerNextFrame(std::uint64_t request, std::uint32_t next) {
    // Real time, so that a paused game (time scale 0) does not hold the dialogue.
    auto answer = [this, request, next] { Answer(request, next); };
    Tweens::DelayedCall(*this, 0, std::move(answer), true);
}

void DialogueTreeOwner::Answer(std::uint64_t request, std::uint32_t next) {
    // 0 is tested by itself because request_ is also 0 when nothing is awaited, and an info that
    // was never sent out carries 0 too.
    if (!running_ || paused_ || !waiting_ || request == 0 || request != request_) return;
    waiting_ = false;
    request_ = 0;
    node_ = next;
    Step();
}

void DialogueTreeOwner::Continue(std::uint64_t request) {
    // Checked here as well as in Answer, because the next line indexes the tree: before the first
    // start tree_ is null, and after an end node_ may be kNone. A matching number means node_ is
    // the node that asked.
    if (request == 0 || request != request_) return;
    Answer(request, tree_->nodes()[node_].next);
}

void DialogueTreeOwner::Select(std::uint64_t request, int index) {
    if (request == 0 || request != request_) return;
    const DialogueTree::Node& node = tree_->nodes()[node_];
    // With two options, 0 and 1 pass; -1 and 2 are logged, and request_ stays, so the same request
    // can still be answered.
    if (index < 0 || static_cast<std::size_t>(index) >= node.options.size()) {
        Log::Error(Describe() + " at " + tree_->Describe(node_) + ": there is no option " +
                   std::to_string(index) + " of " + std::to_string(node.options.size()) +
                   "; the choice still waits");
        return;
    }
    Answer(request, node.options[static_cast<std::size_t>(index)].next);
}

void DialogueTreeOwner::Finish(bool completed) {
    running_ = false;
    paused_ = false;
    waiting_ = false;
    request_ = 0;
    // Moved out before the event, since a handler may start a new dialogue and Begin would
    // overwrite finished_. The old callback then still runs, after that new start.
    const OwnedFn<void(bool)> finished = std::exchange(finished_, {});
    onDialogueFinished.Raise(*this);
    finished(completed);
}

DialogueActorInfo DialogueTreeOwner::ActorInfo(std::uint32_t actor) const {
    DialogueActorInfo info;
    // Also catches kNone, the index of a line without an actor, which gets an empty info.
    if (actor >= tree_->actors().size()) return info;
    const DialogueTree::Actor& a = tree_->actors()[actor];
    info.name = a.name;
    if (!a.portrait.empty()) {
        info.portrait = Assets::Find<Sprite>(a.portrait);
        if (!info.portrait)
            Log::Warning(Describe() + ": no portrait sprite at " + Quoted(a.portrait) + " for " +
                         Quoted(a.name));
    }
    const auto bound =
        std::find_if(actors_.begin(), actors_.end(), [&](const auto& b) { return b.first == a.name; });
    if (bound != actors_.end()) info.transform = bound->second;
    return info;
}

std::string DialogueTreeOwner::Describe() const {
    std::string text = "Dialogue of " + Quoted(gameObject().name());
    // While running, the tree being walked is named, as SetGraph may already have put another in
    // graph_. Without a tree the suffix is left out.
    if (const auto& tree = running_ ? tree_ : graph_) text += " (" + Quoted(tree->source()) + ")";
    return text;
}

}  // namespace engine
