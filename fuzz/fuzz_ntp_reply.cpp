// Feeds arbitrary bytes to the network clock as a server's reply. A reply is either refused with
// NtpReplyError or read as a time inside the two NTP eras the clock accepts (1968 to 2104), and only
// when it is long enough, from a server (mode 4) with a stratum of 1 to 15 and a transmit time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "game/services/NetworkTime.h"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> reply(data, size);
    std::uint64_t ms = 0;
    try {
        ms = game::NetworkTime::ReadReply(reply);
    } catch (const game::NtpReplyError&) {
        return 0;
    }
    Check(size >= game::NetworkTime::kPacketSize, "a short reply was read");
    Check((data[0] & 7) == 4, "a reply that is not a server's was read");
    Check(data[1] >= 1 && data[1] <= 15, "a reply of an unsynchronised server was read");
    Check(ms >= (1ULL << 31) * 1000 && ms < ((1ULL << 32) + (1ULL << 31)) * 1000, "a time outside both eras");
    const engine::DateTime local = game::NetworkTime::ToLocalTime(ms);
    Check(local.year >= 1968 && local.year <= 2104, "the local date left the eras");
    return 0;
}
