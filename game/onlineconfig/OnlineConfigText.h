#pragma once
// The text of a downloaded online configuration. Servers label it GB 2312 but send GBK characters too
// (such as 喆 and 堃), so the body is read as GB 18030, their common superset; an invalid sequence is
// read as U+FFFD, logged with its byte offset, and the rest of the text is kept. Main thread only (it
// logs).

#include <optional>
#include <string>

#include "engine/io/HttpClient.h"

namespace game::OnlineConfigMng {

// Invalid sequences logged one by one; the rest of a body are counted in one more line.
constexpr int kLoggedInvalidSequences = 10;

// The body of a successful response as UTF-8 text; none, with the request's error logged as info, after
// a failure.
std::optional<std::string> OnlineConfigText(const engine::HttpResponse& response);

}  // namespace game::OnlineConfigMng
