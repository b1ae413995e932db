/*
 * Decides whether an ad is played or skipped for a privilege, and passes the outcome to the
 * caller's callback. A video request stores its callback, then either reports success at once for
 * a free card, a coupon or the permanent item, or starts the ad through a CallSdk function.
 * OnVideoPlayFinish hands the result to FinishVideo by way of ThreadManager, where the callback
 * runs and the play count is saved. Init replaces adSaveData, so it belongs before any call that
 * reads or changes the free card.
 */
#include "game/services/ADManagerBase.h"

#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/core/ThreadManager.h"
#include "game/items/ItemManager.h"
#include "game/items/TextTip.h"
#include "game/save/SaveManager.h"
#include "game/services/NetworkTime.h"

namespace game {

bool ADManagerBase::videoSuccess = false;

namespace {

// Puts the static flag back on a reset, since it would otherwise keep its value for the whole
// process.
const engine::RegisteredReset kReset{[] { ADManagerBase::videoSuccess = false; }};

std::int32_t HeldCount(const std::string& name) {
    const ItemManager* items = GM::ins ? GM::ins->itemManager.get() : nullptr;
    // Without a game manager or an item manager nothing counts as held, so the item privileges
    // read as absent.
    return items ? items->GetItemCount(name) : 0;
}

// The statistics facade listens on the dispatcher's event hook; unset, the event goes nowhere.
void StatisticsEvent(const std::string& a, const std::string& b) {
    if (ThreadManager::sendEvent) ThreadManager::sendEvent(a, b);
}

}  // namespace

void ADManagerBase::Init() {
    if (auto loaded = SaveManager::LoadObject<AdSaveData>("AD", "Data"))
        adSaveData = *loaded;
    else
        adSaveData = AdSaveData{};
}

void ADManagerBase::LoadVideoAD() {
    CallSetLoadVideoAd();
}

void ADManagerBase::PlayVideoAd(const engine::Trackable& owner, std::function<void(bool)> callBack,
                                const std::string& adid) {
    if (!CanPlayVideo()) {
        TextTip::Show("广告没准备好");
        return;
    }
    // Stored before the branches, because each privilege branch finishes through FinishVideo,
    // which takes the callback from this field.
    videoAdCallBack = VideoAdCallBack(owner, std::move(callBack));
    const std::int32_t coupons = HeldCount(couponName);
    // The dated card is tested before the coupons, so no coupon is spent while it is active.
    if (IsFreeCardActive()) {
        TextTip::Show(Mutilang::Get("免广告卡生效中({0})", AdSaveData::DateText(adSaveData.freeAdCardDate)));
        OnVideoPlayFinish(true, false);
    } else if (coupons > 0) {
        if (GM::ins && GM::ins->itemManager) GM::ins->itemManager->RemoveItem(couponName, 1);
        // `coupons` was read before the removal, hence the minus one: with 3 held, the tip says 2
        // are left.
        TextTip::Show(Mutilang::Get("使用1张免广告劵,剩余{0}张", std::to_string(coupons - 1)));
        OnVideoPlayFinish(true, false);
    } else if (HeldCount(permanentName) > 0) {
        TextTip::Show(Mutilang::Get("永久免广告特权为您去除广告"));
        OnVideoPlayFinish(true, false);
    } else {
        CallSdkVideoPlay(adid);
        StatisticsEvent("广告", "视频");
    }
}

void ADManagerBase::OnVideoPlayFinish(bool success, bool reload) {
    ThreadManager::Do(Life(), [this, success] { FinishVideo(success); });
    // The privilege branches pass false for `reload`, as they use up no loaded video.
    if (reload) LoadVideoAD();
}

void ADManagerBase::FinishVideo(bool success) {
    engine::Log::Info("播放结束回调");
    // Taken out before the call, so that a callback that asks for the next video keeps that one's callback.
    VideoAdCallBack callBack = std::move(videoAdCallBack);
    videoAdCallBack = {};
    if (!callBack.Empty()) callBack(success);
    if (success && OnAdPlaySuccessEvent.HasListeners()) OnAdPlaySuccessEvent.Raise();
    // Stops at the largest int32 value, because incrementing a signed integer past it is
    // undefined.
    if (adSaveData.VideoAdPlayCount < std::numeric_limits<std::int32_t>::max()) ++adSaveData.VideoAdPlayCount;
    adSaveData.Save();
}

bool ADManagerBase::CanPlayVideo() {
    if (HeldCount(couponName) > 0 || HeldCount(permanentName) > 0) return true;
    return CallSdkCanPlayVideo();
}

void ADManagerBase::LoadBannerAd() {
    CallSdkLoadBannerAd();
}

bool ADManagerBase::AnyPrivilege() {
    return HeldCount(couponName) > 0 || IsFreeCardActive() || HeldCount(permanentName) > 0;
}

void ADManagerBase::ShowBanner() {
    if (AnyPrivilege()) return;
    // HideBanner leaves isShowBanner set, so a show after a hide goes to ReshowBanner instead of a
    // second CallSdkShowBanner.
    if (isShowBanner) {
        ReshowBanner();
        return;
    }
    CallSdkShowBanner();
    StatisticsEvent("广告", "banner");
    isShowBanner = true;
}

void ADManagerBase::HideBanner() {
    CallSdkHideBanner();
}

void ADManagerBase::ReshowBanner() {
    if (!AnyPrivilege()) CallSdkReshowBanner();
}

void ADManagerBase::LoadInterstitialAd() {
    CallSdkLoadInterstitialAd();
}

void ADManagerBase::ShowInterstitialAd(const engine::Trackable& owner, std::function<void(bool)> showCallBack,
                                       std::function<void()> closeFunction) {
    if (IsFreeCardActive()) {
        TextTip::Show(Mutilang::Get("免广告卡生效中({0})", AdSaveData::DateText(adSaveData.freeAdCardDate)));
        return;
    }
    // Holding a coupon is enough to skip this ad and uses none up, unlike in PlayVideoAd. A
    // skipped request returns before its callbacks are stored, so neither is called.
    if (HeldCount(couponName) > 0) return;
    if (HeldCount(permanentName) > 0) {
        TextTip::Show(Mutilang::Get("永久免广告特权为您去除广告"));
        return;
    }
    // Both are in place before the SDK call, in case it answers during that call.
    IntersititialAdShowCallBackEvent = {owner, std::move(showCallBack)};
    IntersititialAdCloseCallBackEvent = {owner, std::move(closeFunction)};
    CallSdkShowInterstitialAd();
    LoadInterstitialAd();
    StatisticsEvent("广告", "插屏");
}

void ADManagerBase::IntersititialAdShowCallBack(bool success) {
    if (!IntersititialAdShowCallBackEvent.Empty()) IntersititialAdShowCallBackEvent(success);
}

void ADManagerBase::IntersititialAdCloseCallBack() {
    if (!IntersititialAdCloseCallBackEvent.Empty()) IntersititialAdCloseCallBackEvent();
}

void ADManagerBase::AddFreeCard(std::int32_t day) {
    adSaveData.AddFreeCard(day, Clock());
}

bool ADManagerBase::IsFreeCardActive() {
    return adSaveData.IsFreeCardActive(Clock());
}

CurrentTimeProvider& ADManagerBase::Clock() {
    // Made on first use and then kept, so adding a card and testing it use the same clock; one
    // already set in networkClock is used as it is.
    if (!networkClock) networkClock = std::make_shared<NetworkClock>();
    return *networkClock;
}

}  // namespace game
