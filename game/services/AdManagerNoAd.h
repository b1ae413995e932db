#pragma once
// AdManagerNoAd: the ad manager of this build, bound to no ad network. A video is always available and
// is reported watched with success at once; banners and interstitials show nothing, so an interstitial's
// callbacks are never called.

#include "game/services/ADManagerBase.h"

namespace game {

class AdManagerNoAd final : public ADManagerBase {
protected:
    void CallSetLoadVideoAd() override {}
    void CallSdkVideoPlay(const std::string&) override { OnVideoPlayFinish(true, false); }
    bool CallSdkCanPlayVideo() override { return true; }
    void CallSdkLoadBannerAd() override {}
    void CallSdkShowBanner() override {}
    void CallSdkHideBanner() override {}
    void CallSdkReshowBanner() override {}
    void CallSdkLoadInterstitialAd() override {}
    void CallSdkShowInterstitialAd() override {}
};

}  // namespace game
