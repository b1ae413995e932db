/*
 * Lets an address through only when IsWebAddress accepts its scheme, its characters and its host,
 * in that order. Open logs an accepted address whole, since that check has ruled out control
 * characters, while a refused one goes through Printable first.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <string>

#include "engine/platform/Log.h"

namespace engine::UrlOpener {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case. The cast keeps bytes above 0x7F
// from reaching tolower as negative values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The address as a log line may show it: control characters would forge lines of their own.
std::string Printable(std::string_view url) {
    constexpr std::size_t kShown = 256;
    std::string out;
    for (const char c : url.substr(0, kShown)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    if (url.size() > kShown) out += "...";
    return out;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t hostStart;
    if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // Without a delimiter hostEnd is npos, and substr cuts the oversized count to the rest.
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string_view authority = url.substr(hostStart, hostEnd - hostStart);
    // The host is what follows the user information, if any, up to the port.
    const std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // Cuts the port: user@host:80 leaves host, while a bare :80 leaves nothing and is refused. A
    // bracketed IPv6 host has colons of its own, so it stays whole.
    if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
    return !host.empty();
}

bool Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error("URL refused, only http and https addresses are opened: " + Printable(url));
        return false;
    }
    Log::Info("open URL: " + std::string(url));
    return true;
}

}  // namespace engine::UrlOpener
