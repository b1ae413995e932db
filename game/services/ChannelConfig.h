#pragma once
// ChannelConfig: the settings of the store (channel) the game is distributed through, an editor asset
// that GM::channel holds. Of its fields the game reads channelId (channel-bound objects, the
// anti-addiction factory), needLogin (login and save backup) and payType (the task table's filter).
// A scene reads its asset from JSON text with one member per field, under the field's name (payType
// as its integer); a member left out keeps its default.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/JsonFwd.h"

namespace game {

// Used by nothing.
enum class ChannelType : std::int32_t { HYKB = 0, Google = 1, IOSCN = 2, IOS = 3, test = 4 };

class ChannelConfig {
public:
    enum class PayType : std::int32_t { Subscription = 0, AdOnly = 1, PurchasingAndAd = 2 };

    std::string channelName;
    std::string channelId;
    std::string channeShopLink;
    std::string channeForumlLink;
    bool isChinaChannel = false;
    bool enableAnti = false;  // changes nothing: the anti-addiction factory ignores it
    std::string channelAntiId;
    std::string channelAntiToken;
    bool useAndroidPrivacy = false;
    bool needLogin = false;  // the login service backs the save up only on a channel that needs a login
    bool isAAR = false;
    std::string privacyStr;
    PayType payType = PayType::Subscription;

    // The settings in `text`; none, with an error naming `name` and the cause, for text that is not
    // such an object (a member of the wrong kind, a pay type that is none of the three).
    static std::shared_ptr<ChannelConfig> Read(std::string_view text, const std::string& name);
};
DAYNIGHT_JSON_RECORD_DECLARE(ChannelConfig);

}  // namespace game
