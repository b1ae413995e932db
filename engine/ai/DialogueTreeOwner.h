#pragma once
// The component that runs a dialogue tree, and the dialogue events that every running tree raises.
//
// StartDialogue runs the tree from its first node up to the first node that needs an answer: a line
// raises onSubtitlesRequest and waits for the request's Continue; a choice raises
// onMultipleChoiceRequest and waits for SelectOption. Whoever shows dialogues (an overlay) answers
// them; a choice's available time is the answerer's to count, on its own clock, and what it picks
// when the time is up is its decision. An answer may come inside the request's event or any frame
// later. Only the first answer to the request the dialogue waits on counts: answers after a pause,
// a stop or to an older request do nothing.
//
// With nobody listening to a request, the line is logged as an info line ("dialogue: ACTOR: TEXT")
// and the dialogue goes on at the next frame, on real time; a choice takes its last option, as a
// choice whose time runs out does. So a run without an overlay never waits for ever.
//
// Pause raises onDialoguePaused and drops the pending request; Resume asks for the same line or
// choice again. Stop ends the dialogue at once. Every start raises onDialogueStarted, every end
// onDialogueFinished (reached or stopped), then the start's finished callback.
//
// The dialogue belongs to the component, not to its object's active state: deactivating the object
// or disabling the component lets it go on; destroying the component stops it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/DialogueTree.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"

namespace engine {

struct AudioClip;
struct Sprite;
class DialogueTreeOwner;

// The speaker of a line.
struct DialogueActorInfo {
    std::string name;                  // empty for a line without an actor
    std::shared_ptr<Sprite> portrait;  // the actor's portrait, when its address names a registered sprite
    Handle<Transform> transform;       // the actor's object in the scene, when the owner binds one
};

// A line to show; call Continue once it is done.
class SubtitlesRequestInfo {
public:
    Handle<DialogueTreeOwner> dialogue;
    DialogueStatement statement;
    // The statement's voice, when its address names a registered clip; none otherwise.
    std::shared_ptr<const AudioClip> voiceClip;
    DialogueActorInfo actor;

    // Goes on past this line.
    void Continue() const;

private:
    friend class DialogueTreeOwner;
    std::uint64_t request_ = 0;
};

// A choice to offer; call SelectOption with the chosen option's index.
class MultipleChoiceRequestInfo {
public:
    Handle<DialogueTreeOwner> dialogue;
    // In order: an option's index is its place in this list.
    std::vector<DialogueStatement> options;
    // Seconds to answer in; 0 or less: no limit.
    float availableTime = 0;
    // Keep the last line on screen while the choice shows.
    bool showLastStatement = false;

    // Goes on at the option's next node. An index out of range is an error: the dialogue keeps waiting.
    void SelectOption(int index) const;

private:
    friend class DialogueTreeOwner;
    std::uint64_t request_ = 0;
};

class DialogueTreeOwner final : public Component {
public:
    DialogueTreeOwner() = default;
    // The copy has the original's tree and actor bindings, and is not running.

    // Raised by every dialogue. The reset registry drops their listeners.
    static Event<DialogueTreeOwner&> onDialogueStarted;
    static Event<DialogueTreeOwner&> onDialoguePaused;
    static Event<DialogueTreeOwner&> onDialogueFinished;
    static Event<const SubtitlesRequestInfo&> onSubtitlesRequest;
    static Event<const MultipleChoiceRequestInfo&> onMultipleChoiceRequest;

    // The tree that the next start runs. A tree that was refused (nullptr) is not taken: the owner
    // keeps the tree it has and logs a warning. A running dialogue goes on with its own tree.
    const std::shared_ptr<const DialogueTree>& graph() const { return graph_; }
    void SetGraph(std::shared_ptr<const DialogueTree> graph);

    // Binds the tree's actor `name` to an object of the scene: its lines carry that transform.
    void SetActor(const std::string& name, Transform* transform);

    // Starts the tree from its first node. `finished` (owned by `owner`) runs once: after the
    // dialogue's end with true when it reached its end, false when it was stopped; at once with
    // false when the start is refused (no tree, or a dialogue of this owner runs already).
    void StartDialogue();
    void StartDialogue(const Trackable& owner, std::function<void(bool completed)> finished);
    void Pause();
    void Resume();
    void Stop();

    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    // The running tree (or the last one run); nullptr before the first start.
    const std::shared_ptr<const DialogueTree>& runningGraph() const { return tree_; }

protected:
    void OnDestroy() override;

private:
    friend class SubtitlesRequestInfo;
    friend class MultipleChoiceRequestInfo;

    void Begin(OwnedFn<void(bool)> finished);
    // Runs nodes from the current one until one waits for an answer or the dialogue ends.
    void Step();
    void RequestSubtitle(const DialogueTree::Node& node);
    void RequestChoice(const DialogueTree::Node& node);
    // Goes on at `next` when `request` is the one the dialogue waits on.
    void Answer(std::uint64_t request, std::uint32_t next);
    void Continue(std::uint64_t request);
    void Select(std::uint64_t request, int index);
    // With nobody to answer: the same answer, on the next frame.
    void AnswerNextFrame(std::uint64_t request, std::uint32_t next);
    void Finish(bool completed);
    DialogueActorInfo ActorInfo(std::uint32_t actor) const;
    std::string Describe() const;

    std::shared_ptr<const DialogueTree> graph_;
    std::vector<std::pair<std::string, Handle<Transform>>> actors_;

    std::shared_ptr<const DialogueTree> tree_;  // the running tree
    std::uint32_t node_ = 0;                    // the current node of tree_
    std::uint64_t request_ = 0;                 // the request waited on; 0: none
    std::uint64_t lastRequest_ = 0;
    OwnedFn<void(bool)> finished_;
    RunTime<bool> running_;
    RunTime<bool> paused_;
    RunTime<bool> waiting_;   // a request for the current node is out
    RunTime<bool> stepping_;  // Step runs: answers given inside it are picked up by its loop
};

}  // namespace engine
