/*
 * Fills the settings from JSON by field name, then lets Read turn a parse failure or an unknown
 * pay type into a logged error and a null result.
 */
#include "game/services/ChannelConfig.h"

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"

namespace game {

DAYNIGHT_JSON_RECORD(ChannelConfig, channelName, channelId, channeShopLink, channeForumlLink, isChinaChannel,
                     enableAnti, channelAntiId, channelAntiToken, useAndroidPrivacy, needLogin, isAAR,
                     privacyStr, payType)

std::shared_ptr<ChannelConfig> ChannelConfig::Read(std::string_view text, const std::string& name) {
    auto config = std::make_shared<ChannelConfig>();
    try {
        engine::json::Read(engine::json::Parse(text), *config);
    } catch (const std::exception& e) {
        engine::Log::Error("the channel settings \"" + name + "\" cannot be read: " + e.what());
        return nullptr;
    }
    // An enum with a fixed underlying type can hold any 32-bit integer, so a payType of 3 has to
    // be refused by hand. Testing only the two ends works because the enumerators run from 0 to 2
    // without a gap.
    const auto pay = static_cast<std::int32_t>(config->payType);
    if (pay < static_cast<std::int32_t>(PayType::Subscription) ||
        pay > static_cast<std::int32_t>(PayType::PurchasingAndAd)) {
        engine::Log::Error("the channel settings \"" + name + "\" cannot be read: payType " +
                           std::to_string(pay) + " is none of 0, 1 and 2");
        return nullptr;
    }
    return config;
}

}  // namespace game
