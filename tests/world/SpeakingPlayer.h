#pragma once
// A stand-in for the player with a working speech line, for objects that wait on its callbacks. It
// keeps the speech line's promises: lines queue (at most kMaxCount) and show one after another for
// kShowTime seconds of scaled time each; a line queued while none shows is shown at once; a line's
// callback runs once it has been shown, or as soon as it is dropped (cleared, pushed out of the full
// queue, or suppressed).

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Time.h"
#include "tests/world/WorldFixture.h"

namespace worldtest {

class SpeakingPlayer : public FakePlayer {
public:
    static constexpr bool kUpdates = true;
    static constexpr float kShowTime = 0.5f;
    static constexpr std::size_t kMaxCount = 10;

    std::vector<std::string> shown;  // the lines shown, in order

    void ShowPlayerDialogue(const std::string& msg, bool clearLast, float dontSayTime,
                            engine::OwnedFn<void()> callBack) override {
        FakePlayer::ShowPlayerDialogue(msg, clearLast, dontSayTime, {});
        const double now = engine::Time::time();
        if (now - lastTalk_ < dontSayTime) {
            callBack();
            return;
        }
        lastTalk_ = now;
        std::vector<engine::OwnedFn<void()>> dropped;
        if (clearLast) {
            if (showing_) dropped.push_back(std::move(current_.second));
            showing_ = false;
            for (auto& line : queue_) dropped.push_back(std::move(line.second));
            queue_.clear();
        }
        queue_.emplace_back(msg, std::move(callBack));
        if (queue_.size() > kMaxCount) {
            dropped.push_back(std::move(queue_.front().second));
            queue_.pop_front();
        }
        if (!showing_) ShowNext();
        for (const auto& fn : dropped) fn();
    }

    bool Idle() const { return !showing_ && queue_.empty(); }

protected:
    void Update() override {
        if (!showing_) return;
        elapsed_ += engine::Time::deltaTime();
        if (elapsed_ < kShowTime) return;
        auto done = std::move(current_.second);
        showing_ = false;
        ShowNext();
        done();
    }

private:
    using Queued = std::pair<std::string, engine::OwnedFn<void()>>;

    void ShowNext() {
        if (queue_.empty()) return;
        current_ = std::move(queue_.front());
        queue_.pop_front();
        showing_ = true;
        elapsed_ = 0;
        shown.push_back(current_.first);
    }

    std::deque<Queued> queue_;
    Queued current_;
    bool showing_ = false;
    float elapsed_ = 0;
    double lastTalk_ = 0;
};

// Gives the player of a WorldTest run the working speech line: call it from the run's level.
class SpeakingWorldTest : public WorldTest {
protected:
    void UseSpeechLine() {
        speaker = &player->gameObject().AddComponent<SpeakingPlayer>();
        gm->playerActor = speaker;
        player = speaker;
    }

    SpeakingPlayer* speaker = nullptr;
};

}  // namespace worldtest
