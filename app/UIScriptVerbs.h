#pragma once
// The input script's verbs for the interface:
//   click PATH       a touch goes down at the centre of the widget at PATH and comes up a frame later,
//                    through the event system, so it reaches the top-most widget there
//   type PATH TEXT   clicks the input field at PATH, types TEXT (the rest of the line, UTF-8) and ends
//                    the edit with the Return key
// PATH is a panel name followed by object names down its tree ("EditorLoginPanel/contentForTween/
// loginButton"). A PATH that names nothing open when its line is due stops the run there.

namespace app {

// Registers click and type with the input script.
void RegisterUIScriptVerbs();
// Feeds the next step of the clicks and typing that lines asked for, one step a frame, just before
// the frame: the touch goes down, it comes up, the characters are typed.
void FeedScriptedPointer();

}  // namespace app
