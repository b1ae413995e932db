#pragma once
// ADManagerBase: the ad policy: rewarded videos, a banner and interstitial ads, each of which an ad-free
// privilege replaces: the coupon "免广告劵" (one used up per video), the permanent privilege "永久免广告"
// (both counted by GM::itemManager) and the ad-free card (AdSaveData::freeAdCardDate, active only while
// the clock has a network time). Every place where an ad network would be called is a hook of a
// subclass; the game runs AdManagerNoAd. GM::adManager holds it for the life of the scene; its Init runs
// at start-up. Main thread only, except OnVideoPlayFinish (below).
//
// Callbacks belong to the owner passed with them and are dropped once it dies. A refused request calls
// no callback at all: a video that cannot be played shows the tip "广告没准备好" and returns; an
// interstitial replaced by a privilege returns without calling either callback; and AdManagerNoAd shows
// no interstitial, so it never calls an interstitial's callbacks either.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/signal/Event.h"
#include "engine/signal/Lifetime.h"
#include "game/core/MultiBool.h"
#include "game/items/AdFreeCard.h"
#include "game/services/AdSaveData.h"
#include "game/services/CurrentTimeProvider.h"

namespace game {

class ADManagerBase : public engine::Trackable, public AdFreeCard {
public:
    // The outcome of a rewarded video.
    using VideoAdCallBack = engine::OwnedFn<void(bool)>;

    static inline const std::string couponName = "免广告劵";
    static inline const std::string permanentName = "永久免广告";

    ADManagerBase() = default;
    ADManagerBase(const ADManagerBase&) = delete;
    ADManagerBase& operator=(const ADManagerBase&) = delete;

    VoidNullFunction OnAdPlaySuccessEvent;  // after every rewarded video that finished with success
    AdSaveData adSaveData;                  // loaded or made by Init
    VideoAdCallBack videoAdCallBack;        // the caller's callback of the video in progress
    static bool videoSuccess;               // nothing uses it
    bool isShowBanner = false;              // a banner was shown once; never cleared
    engine::OwnedFn<void(bool)> IntersititialAdShowCallBackEvent;  // of the last interstitial shown
    engine::OwnedFn<void()> IntersititialAdCloseCallBackEvent;     // of the last interstitial shown
    // The clock of the ad-free card, handed over by the start-up; none reads the network clock.
    std::shared_ptr<CurrentTimeProvider> networkClock;

    // Loads the record ("AD", "Data"), or makes an empty one (saved at its first change).
    virtual void Init();
    virtual void LoadVideoAD();
    // Plays a rewarded video for `owner`, or lets a privilege stand in for it: the card (tip
    // "免广告卡生效中({0})" with its end date), else a coupon, which is used up (tip
    // "使用1张免广告劵,剩余{0}张"), else the permanent privilege (tip "永久免广告特权为您去除广告"). Each
    // of these finishes at once with success; otherwise the ad network's hook plays it. The callback
    // hears the outcome at the dispatcher's next step; a second request meanwhile replaces it.
    virtual void PlayVideoAd(const engine::Trackable& owner, std::function<void(bool)> callBack,
                             const std::string& adid);
    // Queues the finish step on the main-thread dispatcher (callable from any thread the ad network
    // reports on): the callback with `success`, OnAdPlaySuccessEvent on success, and VideoAdPlayCount
    // counted on whatever the outcome. With `reload`, asks for the next video at once.
    virtual void OnVideoPlayFinish(bool success, bool reload);
    // A coupon or the permanent privilege is held, else the ad network's answer; the card is not asked.
    virtual bool CanPlayVideo();
    virtual void LoadBannerAd();
    // Nothing while a privilege is held; a banner shown once before is shown again.
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual void ReshowBanner();
    virtual void LoadInterstitialAd();
    // Shows an interstitial unless a privilege replaces it (the card and the permanent privilege with
    // their tips, a coupon silently and without using it up).
    virtual void ShowInterstitialAd(const engine::Trackable& owner, std::function<void(bool)> showCallBack,
                                    std::function<void()> closeFunction);
    // The ad network's reports on the last interstitial.
    virtual void IntersititialAdShowCallBack(bool success);
    virtual void IntersititialAdCloseCallBack();

    // Extends the ad-free card (AdSaveData::AddFreeCard) on this manager's clock.
    void AddFreeCard(std::int32_t day) override;
    // The card is active by this manager's clock.
    bool IsFreeCardActive();

protected:
    // The ad network's hooks.
    virtual void CallSetLoadVideoAd() = 0;
    virtual void CallSdkVideoPlay(const std::string& adid) = 0;
    virtual bool CallSdkCanPlayVideo() = 0;
    virtual void CallSdkLoadBannerAd() = 0;
    virtual void CallSdkShowBanner() = 0;
    virtual void CallSdkHideBanner() = 0;
    virtual void CallSdkReshowBanner() = 0;
    virtual void CallSdkLoadInterstitialAd() = 0;
    virtual void CallSdkShowInterstitialAd() = 0;

private:
    void FinishVideo(bool success);
    CurrentTimeProvider& Clock();
    bool AnyPrivilege();
};

}  // namespace game
