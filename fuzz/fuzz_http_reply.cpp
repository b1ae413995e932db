// Feeds arbitrary replies to what the online configuration does with an HTTP answer, past the socket:
// the first byte picks the status (a success, an error status, or no answer), the rest is the body.
// A failed request hands on no text; a successful one always hands on valid UTF-8 (GB 18030 decoded,
// each invalid sequence one U+FFFD) that keeps ASCII as it is; the same body is then taken or
// refused as an icon, never written when it is no image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/assets/ImageDecoder.h"
#include "engine/io/Files.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/onlineconfig/OnlineConfigText.h"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = new engine::LogCapture();
    log->Clear();
    if (size == 0) return 0;
    engine::HttpResponse response;
    response.url = "http://127.0.0.1/config";
    const std::uint8_t kind = data[0] % 3;
    response.status = kind == 0 ? 200 : kind == 1 ? 500 : 0;
    if (kind != 0) response.error = "GET " + response.url + " failed: HTTP status 500";
    response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<std::string> text = game::OnlineConfigMng::OnlineConfigText(response);
    if (!response.Succeeded()) {
        Check(!text, "a failed request handed on a text");
        Check(log->Count(engine::LogLevel::Info, "failed") == 1, "a failure is not logged once");
        return 0;
    }
    Check(text.has_value(), "an answer handed on no text");
    Check(engine::Files::ToValidUtf8(*text) == *text, "the text is no valid UTF-8");
    bool ascii = true;
    for (const char c : response.body) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    Check(!ascii || *text == response.body, "ASCII changed");
    const std::size_t warned = log->Count(engine::LogLevel::Warning, "GB18030");
    Check(warned <= static_cast<std::size_t>(game::OnlineConfigMng::kLoggedInvalidSequences) + 1,
          "invalid sequences flood the log");
    Check(!ascii || warned == 0, "ASCII read as invalid");

    std::string error;
    const auto icon = engine::ImageDecoder::Decode(response.body, error);
    if (!icon) Check(!error.empty(), "an icon refused without a reason");
    return 0;
}
