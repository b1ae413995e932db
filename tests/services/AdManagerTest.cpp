/*
 * Checks how ad requests are granted, replaced or refused, and how the ad-free card's end is
 * worked out, shown and stored. Make installs a manager in the game and gives it a clock the test
 * controls; ScriptedAds stands in for the network and writes its hook calls to the same recorder
 * as tips, statistics and callbacks. The tests therefore compare one ordered list of events. Video
 * callbacks arrive through the dispatcher, so a frame has to run before they can be seen, while
 * interstitial callbacks are expected within the call that reports them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/core/Expand.h"
#include "game/services/AdManagerNoAd.h"
#include "tests/services/ServicesFixture.h"

using namespace game;
using engine::DateTime;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

// A clock that reads the time the test sets, as network time or not.
class FixedClock final : public CurrentTimeProvider {
public:
    // Tests change these two fields after the manager has been made; it holds the same clock
    // object, so its next reading sees the new time.
    DateTime fixedTime;
    bool countsAsNetworkTime = false;

    bool IsInitNetworkTime() override { return countsAsNetworkTime; }
    DateTime GetCurrentTime() override { return fixedTime; }
};

// An ad network whose answers the test sets; every hook it is asked for is recorded.
class ScriptedAds : public ADManagerBase {
public:
    // The recorder is borrowed and must outlive the manager.
    explicit ScriptedAds(testsupport::Recorder& calls_) : calls(&calls_) {}
    bool ready = true;    // whether a video is available
    bool answers = true;  // whether a played video reports back at once
    bool outcome = true;  // what it reports

protected:
    void CallSetLoadVideoAd() override { calls->Add("load video"); }
    void CallSdkVideoPlay(const std::string& adid) override {
        // Recorded before the answer, so that "play" stands ahead of whatever the report sets off.
        calls->Add("play " + adid);
        // The report comes back inside the play call, before PlayVideoAd has returned. With
        // `answers` off the video stays pending until the test calls OnVideoPlayFinish itself.
        if (answers) OnVideoPlayFinish(outcome, false);
    }
    bool CallSdkCanPlayVideo() override { return ready; }
    void CallSdkLoadBannerAd() override { calls->Add("load banner"); }
    void CallSdkShowBanner() override { calls->Add("show banner"); }
    void CallSdkHideBanner() override { calls->Add("hide banner"); }
    void CallSdkReshowBanner() override { calls->Add("reshow banner"); }
    void CallSdkLoadInterstitialAd() override { calls->Add("load interstitial"); }
    void CallSdkShowInterstitialAd() override { calls->Add("show interstitial"); }

private:
    testsupport::Recorder* calls;
};

class AdManagerTest : public servicetest::ServicesTest {
protected:
    // The manager under test, made the game's, on a clock that reads `now` as network time.
    template <class T, class... A>
    T& Make(A&&... args) {
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        made->Init();
        // A new clock for each manager, set from `now` at this moment. A test that wants another
        // starting time must change `now` before calling Make.
        clock = std::make_shared<FixedClock>();
        clock->fixedTime = now;
        clock->countsAsNetworkTime = true;
        made->networkClock = clock;
        gm->adManager = made;
        // The item manager gets the same object, so that adding a card item extends the card of
        // the manager under test.
        gm->itemManager->adFreeCard = made;
        made->OnAdPlaySuccessEvent.Add(*this, [this] { rec.Add("success"); });
        return *made;
    }
    void Hold(const std::string& name, std::int32_t count) {
        // Adds the difference, which may be negative: going from 2 held to 0 adds -2. This lets
        // loop cases set exact counts whatever the case before left behind.
        gm->itemManager->AddItem(name, count - gm->itemManager->GetItemCount(name));
    }
    std::function<void(bool)> Callback(const std::string& name) {
        return [this, name](bool ok) { rec.Add(name + (ok ? " true" : " false")); };
    }
    // Runs the dispatcher's next step, marked in the record.
    void NextFrame() {
        // The marker splits the record: entries before it happened inside the call, entries after
        // it came from the dispatcher.
        rec.Add("frame");
        Frame();
    }
    static std::int64_t Stamp(const DateTime& local) { return Expand::ToTimeStamp(local); }

    DateTime now{2024, 1, 1, 12, 0, 0};
    std::shared_ptr<FixedClock> clock;
};

TEST_F(AdManagerTest, AVideoGivesWayToTheCardThenACouponThenThePermanentPrivilege) {
    // The rows pin the order of precedence. With 3 coupons and the privilege, one coupon is spent
    // and 2 remain; with 2 coupons, the privilege and a card, the card answers and nothing is
    // spent. The video is played only when none of the three is there.
    const struct {
        std::int32_t coupons, permanent;
        bool card;
        Texts before;  // what happens in the call, then at the next frame
        std::int32_t couponsAfter;
    } cases[] = {
        {0, 0, false, {"play v", "stat 广告/视频"}, 0},
        {1, 0, false, {"TextTipPanel:使用1张免广告劵,剩余0张"}, 0},
        {3, 1, false, {"TextTipPanel:使用1张免广告劵,剩余2张"}, 2},
        {0, 1, false, {"TextTipPanel:永久免广告特权为您去除广告"}, 0},
        {2, 1, true, {"TextTipPanel:免广告卡生效中(2024-01-02)"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.coupons << " coupons, " << c.permanent << " permanent, card " << c.card);
        ScriptedAds& ads = Make<ScriptedAds>(rec);
        Hold(ADManagerBase::couponName, c.coupons);
        Hold(ADManagerBase::permanentName, c.permanent);
        // The end is 20 hours after the clock's noon on 2024-01-01, so the card is active; 0 means
        // there is no card.
        ads.adSaveData.freeAdCardDate = c.card ? Stamp({2024, 1, 2, 8, 0, 0}) : 0;
        // Stored data can carry the count over from the case before, so the growth is checked
        // rather than a fixed total.
        const std::int32_t playedBefore = ads.adSaveData.VideoAdPlayCount;
        // Setting the item counts can itself record tips, which must not mix with those of the
        // request.
        rec.Clear();
        log.Clear();
        ads.PlayVideoAd(*this, Callback("callback"), "v");
        NextFrame();
        Texts expected = c.before;
        for (const char* later : {"frame", "callback true", "success"}) expected.push_back(later);
        EXPECT_EQ(rec.Events(), expected);
        EXPECT_EQ(gm->itemManager->GetItemCount(ADManagerBase::couponName), c.couponsAfter);
        EXPECT_EQ(log.Count(LogLevel::Info, "播放结束回调"), 1u);
        // A video replaced by a card, coupon or privilege counts as watched just like a played
        // one.
        EXPECT_EQ(ads.adSaveData.VideoAdPlayCount, playedBefore + 1);
        EXPECT_EQ(SaveManager::Load("AD", "Data")["VideoAdPlayCount"], ads.adSaveData.VideoAdPlayCount);
    }
}

TEST_F(AdManagerTest, ARefusedVideoCallsNoCallbackAndAFailureReachesOnlyItsCaller) {
    ScriptedAds& ads = Make<ScriptedAds>(rec);
    ads.ready = false;
    EXPECT_FALSE(ads.CanPlayVideo());
    ads.PlayVideoAd(*this, Callback("refused"), "v");
    // Several frames, so that a callback arriving late would be noticed too.
    Frames(3);
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:广告没准备好"}));
    EXPECT_EQ(ads.adSaveData.VideoAdPlayCount, 0);

    rec.Clear();
    ads.ready = true;
    ads.outcome = false;
    ads.PlayVideoAd(*this, Callback("failed"), "v");
    NextFrame();
    EXPECT_EQ(rec.Events(), (Texts{"play v", "stat 广告/视频", "frame", "failed false"}))
        << "no success event for a failure";
    EXPECT_EQ(ads.adSaveData.VideoAdPlayCount, 1) << "a reported failure is counted";

    rec.Clear();
    ads.outcome = true;
    ads.answers = false;
    {
        // The owner dies at the end of this block while its video is still pending, because
        // `answers` is off.
        engine::Trackable gone;
        ads.PlayVideoAd(gone, Callback("gone"), "v");
    }
    // The second argument asks for the next video to be loaded, hence "load video" in the record;
    // ScriptedAds itself passes false.
    ads.OnVideoPlayFinish(true, true);
    NextFrame();
    EXPECT_EQ(rec.Events(), (Texts{"play v", "stat 广告/视频", "load video", "frame", "success"}))
        << "the callback of an owner that died is dropped";

    rec.Clear();
    ads.answers = true;
    ads.PlayVideoAd(
        *this,
        [this, &ads](bool) {
            rec.Add("first");
            // The new request is made while the first callback is still running and is answered at
            // once, so the manager must already have let go of the first callback or it would
            // overwrite or lose this one.
            ads.PlayVideoAd(*this, Callback("next"), "w");
        },
        "v");
    NextFrame();
    NextFrame();
    // The second report is delivered in the same frame: "first" runs and plays w, the success of v
    // follows, then "next true" with its own success. The second frame finds nothing left to do.
    EXPECT_EQ(rec.Events(), (Texts{"play v", "stat 广告/视频", "frame", "first", "play w", "stat 广告/视频",
                                   "success", "next true", "success", "frame"}))
        << "a callback that asks for the next video keeps that one's callback";
    // One each for the failed video, the one with the dead owner, "first" and "next"; the refused
    // request adds none.
    EXPECT_EQ(ads.adSaveData.VideoAdPlayCount, 4);
}

TEST_F(AdManagerTest, BannersAndInterstitialsGiveWayToPrivilegesAndTheAdFreeVariantShowsNone) {
    ScriptedAds& ads = Make<ScriptedAds>(rec);
    ads.ShowBanner();
    // A second show while the banner is up becomes a reshow and adds no statistic.
    ads.ShowBanner();
    ads.HideBanner();
    ads.ShowInterstitialAd(*this, Callback("shown"), [this] { rec.Add("closed"); });
    // The scripted hooks only record, so the test plays the network's part and reports the showing
    // and the closing by hand.
    ads.IntersititialAdShowCallBack(true);
    ads.IntersititialAdCloseCallBack();
    EXPECT_EQ(rec.Events(),
              (Texts{"show banner", "stat 广告/banner", "reshow banner", "hide banner", "show interstitial",
                     "load interstitial", "stat 广告/插屏", "shown true", "closed"}));

    // A coupon held is enough to keep the interstitial away, silently and without being spent. The
    // privilege and the card do the same with a tip, and the card's tip wins when both are held.
    const struct {
        std::int32_t coupons, permanent;
        bool card;
        Texts interstitial;
    } privileged[] = {
        {1, 0, false, {}},
        {0, 1, false, {"TextTipPanel:永久免广告特权为您去除广告"}},
        {1, 1, true, {"TextTipPanel:免广告卡生效中(2024-01-02)"}},
    };
    for (const auto& c : privileged) {
        SCOPED_TRACE(testing::Message() << c.coupons << " coupons, " << c.permanent << " permanent");
        ScriptedAds& held = Make<ScriptedAds>(rec);
        Hold(ADManagerBase::couponName, c.coupons);
        Hold(ADManagerBase::permanentName, c.permanent);
        held.adSaveData.freeAdCardDate = c.card ? Stamp({2024, 1, 2, 8, 0, 0}) : 0;
        // Starting as if a banner were already up takes both banner calls through that state as
        // well; neither may reach a hook.
        held.isShowBanner = true;
        rec.Clear();
        held.ShowBanner();
        held.ReshowBanner();
        held.ShowInterstitialAd(*this, Callback("shown"), [this] { rec.Add("closed"); });
        // Reports that arrive although no ad was shown must not reach the caller's callbacks.
        held.IntersititialAdShowCallBack(true);
        held.IntersititialAdCloseCallBack();
        Frames(2);
        EXPECT_EQ(rec.Events(), c.interstitial) << "no ad, no callback";
        EXPECT_EQ(gm->itemManager->GetItemCount(ADManagerBase::couponName), c.coupons) << "no coupon used";
    }

    // Without clearing these, the privileges rather than the ad-free variant could explain the
    // missing ads.
    Hold(ADManagerBase::couponName, 0);
    Hold(ADManagerBase::permanentName, 0);
    AdManagerNoAd& noAd = Make<AdManagerNoAd>();
    EXPECT_TRUE(noAd.CanPlayVideo());
    rec.Clear();
    noAd.ShowBanner();
    noAd.ShowInterstitialAd(*this, Callback("shown"), [this] { rec.Add("closed"); });
    noAd.PlayVideoAd(*this, Callback("video"), "v");
    NextFrame();
    Frames(2);
    EXPECT_EQ(rec.Events(), (Texts{"stat 广告/banner", "stat 广告/插屏", "stat 广告/视频", "frame",
                                   "video true", "success"}))
        << "the ad-free variant reports every video watched and calls no interstitial callback";
}

TEST_F(AdManagerTest, TheCardCountsFromTheLaterOfNowAndItsEndInLocalDays) {
    // A POSIX zone string counts hours west of UTC, so the minus sign means east.
    Zone("CST-8");  // UTC+8: the local day starts at 16:00 UTC of the day before
    now = {2024, 1, 1, 23, 30, 0};
    AdManagerNoAd& ads = Make<AdManagerNoAd>();
    rec.Clear();
    // Adding the item starts the card at once, so the card's tip is recorded before the tip for
    // the item itself.
    gm->itemManager->AddItem("免广告日卡", 1);
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:免广告卡截至到:2024-01-02 23:30:00",
                                   "TextTipPanel:获得免广告日卡×1(当前共有1)"}));
    EXPECT_EQ(ads.adSaveData.freeAdCardDate, 1704209400) << "2024-01-02 15:30:00 UTC";
    EXPECT_EQ(SaveManager::Load("AD", "Data")["freeAdCardDate"], 1704209400);

    // The end itself is still covered: 23:30:00 is active and 23:30:01 is not. Without network
    // time the answer is no even well inside the card's term.
    const struct {
        DateTime at;
        bool network;
        bool active;
    } reads[] = {
        {{2024, 1, 2, 0, 10, 0}, true, true},   // still 2024-01-01 in UTC
        {{2024, 1, 2, 23, 30, 0}, true, true},  // the card's last second
        {{2024, 1, 2, 23, 30, 1}, true, false}, {{2024, 1, 3, 0, 0, 0}, true, false},
        {{2024, 1, 2, 0, 10, 0}, false, false},  // no network time: the device's clock is not trusted
    };
    for (const auto& r : reads) {
        clock->fixedTime = r.at;
        clock->countsAsNetworkTime = r.network;
        EXPECT_EQ(ads.IsFreeCardActive(), r.active) << r.at.day << " " << r.at.hour << ":" << r.at.minute
                                                    << ":" << r.at.second << (r.network ? "" : " local");
    }
    clock->fixedTime = DateTime{2024, 1, 2, 0, 10, 0};
    clock->countsAsNetworkTime = true;
    rec.Clear();
    ads.ShowInterstitialAd(*this, Callback("shown"), [] {});
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:免广告卡生效中(2024-01-02)"})) << "the end's local date";

    // Days are added to the later of now and the old end. An end one day past with 2 days bought
    // gives 172800 seconds from now; an end 3 days ahead gives 432000. Zero days without a card
    // sets the end to now.
    const struct {
        std::int64_t endFromNow;  // seconds; 0: never bought
        std::int32_t days;
        std::int64_t expectedFromNow;
    } extensions[] = {{0, 1, 86400}, {-86400, 2, 2 * 86400}, {3 * 86400, 2, 5 * 86400}, {0, 0, 0}};
    const std::int64_t nowStamp = Stamp(clock->fixedTime);
    for (const auto& e : extensions) {
        // Unlike the check for an active card, extending it works the same on local time.
        for (bool network : {true, false}) {
            clock->countsAsNetworkTime = network;
            // 0 in the table stands for the stored value 0, not for a card that ends right now.
            ads.adSaveData.freeAdCardDate = e.endFromNow == 0 ? 0 : nowStamp + e.endFromNow;
            ads.AddFreeCard(e.days);
            EXPECT_EQ(ads.adSaveData.freeAdCardDate - nowStamp, e.expectedFromNow)
                << e.endFromNow << " + " << e.days << " days" << (network ? "" : " on local time");
        }
    }
}

TEST_F(AdManagerTest, TheCardsEndAndThePlayCountAreWrittenAndReadBackIn64Bits) {
    now = {2024, 1, 1, 0, 0, 0};
    AdManagerNoAd& ads = Make<AdManagerNoAd>();
    // 24856 days are 2147558400 seconds, just over the 32-bit limit of 2147483647; 24855 days
    // would still fit.
    ads.AddFreeCard(24856);  // past the 32-bit range of seconds
    EXPECT_EQ(ads.adSaveData.freeAdCardDate, 1704067200 + std::int64_t{24856} * 86400);
    ads.PlayVideoAd(*this, Callback("video"), "v");
    Frame();

    // The second manager must get its values from what was written, not from data still in memory.
    ReloadStore();
    AdManagerNoAd& again = Make<AdManagerNoAd>();
    EXPECT_EQ(again.adSaveData.freeAdCardDate, 3851625600);
    EXPECT_EQ(again.adSaveData.VideoAdPlayCount, 1);
    // An ordered_json comparison also checks the order of the keys, so this fixes the stored
    // layout and not just the values.
    EXPECT_EQ(SaveManager::Load("AD", "Data"),
              nlohmann::ordered_json::parse(R"({"VideoAdPlayCount":1,"freeAdCardDate":3851625600})"));

    rec.Clear();
    // One day more would overflow, so the end must stop at the largest value instead of wrapping
    // to a negative one, which would read as long expired.
    again.adSaveData.freeAdCardDate = std::numeric_limits<std::int64_t>::max() - 10;
    again.AddFreeCard(1);
    EXPECT_EQ(again.adSaveData.freeAdCardDate, std::numeric_limits<std::int64_t>::max());
    // Such an end lies beyond what a date can show, so the text is held at a fixed last date, and
    // at a first one for the smallest value below.
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:免广告卡截至到:9999-12-31 00:00:00"}));
    EXPECT_EQ(AdSaveData::DateText(std::numeric_limits<std::int64_t>::min()), "0001-01-02");
}

}  // namespace
