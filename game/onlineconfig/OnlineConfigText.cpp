#include "game/onlineconfig/OnlineConfigText.h"

#include <algorithm>
#include <utility>

#include "engine/io/TextEncoding.h"
#include "engine/platform/Log.h"

namespace game::OnlineConfigMng {

std::optional<std::string> OnlineConfigText(const engine::HttpResponse& response) {
    if (!response.Succeeded()) {
        engine::Log::Info(response.error);
        return std::nullopt;
    }
    engine::TextEncoding::Replaced decoded = engine::TextEncoding::Gb18030ToUtf8(response.body);
    const std::size_t count = decoded.invalidAt.size();
    const std::size_t logged = std::min(count, static_cast<std::size_t>(kLoggedInvalidSequences));
    for (std::size_t i = 0; i < logged; ++i)
        engine::Log::Warning("online configuration from " + response.url +
                             ": an invalid GB18030 sequence at byte " + std::to_string(decoded.invalidAt[i]) +
                             " is read as U+FFFD");
    if (count > logged)
        engine::Log::Warning("online configuration from " + response.url + ": " +
                             std::to_string(count - logged) +
                             " more invalid GB18030 sequences are read as U+FFFD");
    return std::move(decoded.text);
}

}  // namespace game::OnlineConfigMng
