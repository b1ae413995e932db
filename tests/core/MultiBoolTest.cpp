/*
 * Checks MultiBool, a flag that is true while at least one owner holds it, and the text that
 * QIVLog builds from its arguments. The flag cases run from a table of operations and compare the
 * events raised with the final value. The log tests read a LogCapture, which has to exist before
 * the calls it records.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/core/MultiBool.h"
#include "game/core/QIVLog.h"

using namespace engine;
using namespace game;

namespace {

struct Case {
    const char* name;
    // The number picks the owner, 0 for A and 1 for B; a clear ignores it.
    std::vector<std::pair<char, int>> ops;  // '+' add owner, '-' remove owner, 'c' clear
    std::vector<bool> events;
    bool value;
};

// A second add by the same owner raises nothing, but a second owner raises true again although the
// value stays true. Clearing raises false even when no one holds the flag.
TEST(MultiBoolTest, EventsCarryTheValueAfterEveryEffectiveChange) {
    const std::vector<Case> cases = {
        {"add twice then remove", {{'+', 0}, {'+', 0}, {'-', 0}}, {true, false}, false},
        {"two holders", {{'+', 0}, {'+', 1}, {'-', 0}}, {true, true, true}, true},
        {"remove of a non-holder", {{'-', 0}}, {}, false},
        {"clear when empty", {{'c', 0}}, {false}, false},
    };
    for (const auto& c : cases) {
        MultiBool flag;
        std::vector<bool> events;
        const Trackable listener;
        flag.OnValueChange.Add(listener, [&](bool v) { events.push_back(v); });
        const OwnerToken owners[] = {OwnerToken::New("A"), OwnerToken::New("B")};
        for (auto [op, who] : c.ops) {
            if (op == '+') flag.Add(owners[who]);
            if (op == '-') flag.Remove(owners[who]);
            if (op == 'c') flag.Clear();
        }
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(flag.Value(), c.value) << c.name;
    }
}

TEST(MultiBoolTest, LogsRemoveEvenOfANonHolder) {
    LogCapture log;
    MultiBool flag;
    flag.EnableLog = true;
    const OwnerToken pause = OwnerToken::New("Pause");
    // This remove has no effect on the flag but is still logged, whereas the repeated add below is
    // not.
    flag.Remove(pause);
    flag.Add(pause);
    flag.Add(pause);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"MUTIBOOL REMOVEPause", "MUTIBOOL ADDPause"}));
}

TEST(QIVLogTest, JoinsItemsAfterTheTagSkippingNulls) {
    LogCapture log;
    const char* missing = nullptr;
    // The null string is left out entirely, so "a" and 3 stand side by side. Booleans are written
    // with a capital, as True.
    QIVLog::Log("a", missing, 3);
    QIVLog::LogGray("x", 0.5, true);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"[QIVLOG]a3", "<color=#555555>x0.5True</color>"}));
}

}  // namespace
