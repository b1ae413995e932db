#pragma once
// The input script's verbs for the interface:
//   click PATH       a touch goes down at the centre of the widget at PATH and comes up a frame later,
//                    through the event system, so it reaches the top-most widget there
//   type PATH TEXT   clicks the input field at PATH, types TEXT (the rest of the line, UTF-8) and ends
//                    the edit with the Return key
// PATH starts with an open panel's name or the name of an object directly under a canvas (the dialogue
// overlay, so a choice's options can be clicked), followed by object names down its tree
// ("PausePanel/buttonParent/continueButton", "DialogueOverlay/optionsGroup/option0"); where a hidden
// and a shown object share a name, the shown one is meant. A PATH that names nothing shown when its
// line is due stops the run there; the reason names the open panels, the deepest shown object on the
// way and its children.

namespace app {

// Registers click and type with the input script.
void RegisterUIScriptVerbs();
// Feeds the next step of the clicks and typing that lines asked for, one step a frame, just before
// the frame: the touch goes down, it comes up, the characters are typed.
void FeedScriptedPointer();

}  // namespace app
