#pragma once
// Scenes by build index, built by registered builder functions. Loading builds every object first,
// then makes the scene live (see Scene::Activate). Process-wide stores are plain statics and survive.
//
// Several scenes may be loaded at once: a single load replaces them all, an additive load adds one
// beside them. The frame function steps every loaded scene, in the order they were loaded. The active
// scene is where objects made without a parent go (Instantiate) and what ReloadActive reloads: the
// scene of the last single load, or the one that activated last. A scene loaded additively becomes
// active when it activates, so what its objects make at their start lands in it; unloading the active
// scene makes the last loaded of the others active.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// An asynchronous load or unload, shared by the one who asked and the scene manager. The scene manager
// advances it at frame ends, never inside the call that asked.
class AsyncOperation {
public:
    // 0 to 1. A load reports 0.9 once its scene is ready, and stays there while activation is held.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // A load whose scene is ready activates it at the next frame end once this is set; set from the
    // start unless the asker clears it.
    bool allowSceneActivation = true;

private:
    friend struct AsyncOperationAccess;
    float progress_ = 0;
    bool done_ = false;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

namespace SceneManager {
using Builder = std::function<void(Scene&)>;

void Register(int buildIndex, std::string name, Builder builder);
bool IsRegistered(int buildIndex);

// Replaces every loaded scene now (program start, tests), between frames only: forced while a frame
// runs it asserts (and, without asserts, is logged and asked for at the frame's end). Returns false
// for an unknown index.
bool LoadNow(int buildIndex);
// Asks for a single load; the frame function applies it at the end of the frame.
void Load(int buildIndex);
void ReloadActive();
// Loads the scene beside the loaded ones. Its objects are built and woken when it activates, which
// is at a frame end once allowSceneActivation is set. nullptr (and an error in the log) for an
// unknown index.
AsyncOperationPtr LoadAdditiveAsync(int buildIndex);
// Unloads the first loaded scene with that build index at a frame end: its objects are destroyed.
// nullptr (and an error in the log) when no such scene is loaded, or when it is the only scene loaded
// and no other is on its way: the program would be left without one.
AsyncOperationPtr UnloadAsync(int buildIndex);
// Applies a requested single load, if any; returns true when a scene was loaded.
bool ApplyPending();
// Advances the asynchronous operations in the order they were asked (the frame function, at the end
// of each frame after a requested single load).
void AdvanceOperations();
// The frame function marks the frame it runs.
void SetInFrame(bool inFrame);

Scene* Active();
// Creates objects of the active scene; for engine code that has no scene at hand.
Scene& ActiveOrDie();
// The loaded scenes, in the order they were loaded. The list changes only where scenes load and
// unload (between frames and at a frame's end).
const std::vector<Scene*>& Loaded();
// The first loaded scene with that build index, or nullptr.
Scene* GetSceneByBuildIndex(int buildIndex);

// Unloads every scene, drops what was asked and forgets every builder (tests).
void Reset();
}  // namespace SceneManager

// Shorthands on the active scene (or the scene of the object at hand).
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component);

}  // namespace engine
