#pragma once
// Opens web addresses with the platform's browser. Only absolute http and https addresses are opened,
// so an address taken from outside data can never start a program or reach a local file. Headless there
// is no browser: an accepted address is logged as the info line "open URL: <address>". Main thread only.

#include <string_view>

namespace engine::UrlOpener {

// An absolute http or https address (the scheme in any case) with a host, and without spaces or
// control characters.
bool IsWebAddress(std::string_view url);

// Opens `url` and returns true when it is a web address; otherwise logs an error and returns false.
bool Open(std::string_view url);

}  // namespace engine::UrlOpener
