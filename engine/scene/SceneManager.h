#pragma once
// Scenes by build index, built by registered builder functions. Loading builds every object first,
// then makes the scene live (see Scene::Activate). Process-wide stores are plain statics and survive.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {

namespace SceneManager {
using Builder = std::function<void(Scene&)>;

void Register(int buildIndex, std::string name, Builder builder);
bool IsRegistered(int buildIndex);

// Replaces the active scene now (program start, tests), between frames only: forced while a frame
// runs it asserts (and, without asserts, is logged and asked for at the frame's end). Returns false
// for an unknown index.
bool LoadNow(int buildIndex);
// Asks for a load; the frame function applies it at the end of the frame.
void Load(int buildIndex);
void ReloadActive();
// Applies a requested load, if any; returns true when a scene was loaded.
bool ApplyPending();
// The frame function marks the frame it runs.
void SetInFrame(bool inFrame);

Scene* Active();
// Creates objects of the active scene; for engine code that has no scene at hand.
Scene& ActiveOrDie();

// Unloads the active scene and forgets every builder (tests).
void Reset();
}  // namespace SceneManager

// Shorthands on the active scene (or the scene of the object at hand).
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component);

}  // namespace engine
