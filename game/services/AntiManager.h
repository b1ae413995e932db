#pragma once
// AntiManager: the hook that a store's play-time rule for minors could be bound to. The game asks it
// to start the game and goes on when it raises successEvent. The variant in use,
// AntiManagerForNoAnti, raises the event at once on every StartGame; a real check would be another
// subclass. The event is raised synchronously inside StartGame, so a subscriber added afterwards
// never hears it. Main thread only.
//
// isInit and isStart belong to the process and survive scene reloads; the preference "NoNeedAnti"
// (1: no check needed) is the platform's.

#include <memory>
#include <string>

#include "engine/signal/Event.h"
#include "game/core/MultiBool.h"

namespace game {

using VoidStringFunction = engine::Event<std::string>;

class AntiManager {
public:
    static inline const std::string noNeedAntiKey = "NoNeedAnti";

    int age = 0;                    // nothing uses it
    VoidNullFunction successEvent;  // play may start
    VoidStringFunction failEvent;   // a refusal with its reason; never raised
    static bool isInit;             // set by the first Init of the process
    static bool isStart;            // set by the first base StartGame of the process

    virtual ~AntiManager() = default;

    // Always an initialised AntiManagerForNoAnti: neither the channel id nor its settings change it.
    static std::shared_ptr<AntiManager> GetAntiManager(const std::string& channelId);

    // Logs "防沉迷 BaseInit" on the first call of the process unless "NoNeedAnti" is 1.
    virtual void Init();
    // Logs "防沉迷 Base StartGame" on the first call of the process.
    virtual void StartGame();
    virtual void QuitGame() {}

    // Shows `mesage` in the tip panel as it is, then logs it.
    void ShowMessage(const std::string& mesage);
    // Stores "NoNeedAnti" = 1 and writes the preferences.
    void NoNeedAnti();
};

class AntiManagerForNoAnti : public AntiManager {
public:
    void StartGame() override;
    void QuitGame() override {}
};

}  // namespace game
