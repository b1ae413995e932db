/*
 * Fills numbered placeholders in a pattern and writes numbers as text. The pattern scanner splits
 * a placeholder into index, width and format, and the argument writes itself by its stored type. A
 * number with a format then takes a standard form or, when the format is not one, the custom digit
 * pattern; the fixed-point forms of both share one rounding routine. Malformed placeholders are
 * copied through instead of raising an error.
 */
#include "engine/util/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Wider padding is refused: a short pattern must not ask for gigabytes of spaces.
constexpr int kMaxWidth = 1000;

// Without a precision, to_chars gives the fewest digits that read back as the same value of type
// F. Float and double therefore need their own instantiation: 0.1f gives "0.1", but widened to
// double first it would show many more digits.
template <class F>
std::string Shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise print a sign, and keeps zero out of the
    // exponent branch below.
    if (v == 0) return "0";
    char buf[64];
    const F a = std::fabs(v);
    std::to_chars_result r;
    // Plain digits in the range where the usual text form shows them, exponent form outside it.
    if (a >= F(1e-5) && a < F(1e15))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    // Rewrites the exponent form with a capital E, an explicit sign and at least two exponent
    // digits: "1.5e+20" becomes "1.5E+20".
    const auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string ex = s.substr(e + 1);
        char sign = '+';
        if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
            sign = ex[0];
            ex.erase(0, 1);
        }
        if (ex.size() < 2) ex = std::string(2 - ex.size(), '0') + ex;
        s = mant + "E" + sign + ex;
    }
    return s;
}

// Built by appending: g++ 12 warns falsely on prepending to a string at -O3.
std::string Negative(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 1);
    out += '-';
    out += s;
    return out;
}

// Expects digits only, so callers strip sign and fraction first. A comma goes in where the digits
// left are a multiple of three: in "1234567" before index 1 (six left) and index 4 (three left).
std::string Group(const std::string& digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed form with `decimals` digits after the point; half away from zero.
std::string Fixed(double v, int decimals) {
    char buf[512];
    const double scale = std::pow(10.0, decimals);
    // Rounded here because printf settles exact ties to even: 0.125 with 2 decimals scales to
    // 12.5, rounds to 13 and gives "0.13", where printf alone gives "0.12".
    double r = std::round(std::fabs(v) * scale) / scale;
    // Scaling can overflow for huge values, as with 1e300 and 20 decimals; the unrounded magnitude
    // is used then.
    if (!std::isfinite(r)) r = std::fabs(v);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    // A negative value that rounds to nothing loses its sign: -0.001 with 2 decimals is "0.00".
    const bool zero = std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == '.'; });
    if (v < 0 && !zero) s = Negative(s);
    return s;
}

// Empty digits succeed with the fallback. Anything other than a whole number in 0..99 fails, which
// makes the caller treat the format as a custom one.
bool ReadPrecision(std::string_view digits, int& out, int fallback) {
    if (digits.empty()) {
        out = fallback;
        return true;
    }
    int p = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || p < 0 || p > 99) return false;
    out = p;
    return true;
}

// Reads the digit places, rounds to the decimals they allow, then trims and pads. With "#,0.0#",
// 1234.5 has minInt 1, required 1 and optional 1: "1234.50" loses its last zero, the integer part
// is grouped, and the result is "1,234.5". Characters other than the digit places, comma and point
// are ignored.
std::string Custom(double v, std::string_view f) {
    const auto dot = f.find('.');
    const std::string_view intPart = f.substr(0, dot);
    const std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : f.substr(dot + 1);
    // The integer digits shown at least: the digit places from the first "0" on.
    bool grouping = false;
    int places = 0, firstZero = -1;
    for (char c : intPart) {
        if (c == ',') grouping = true;
        if (c == '0' || c == '#') {
            if (c == '0' && firstZero < 0) firstZero = places;
            ++places;
        }
    }
    // Every place from the first "0" on must show, even a later "#": "0#" gives 2, so 5 is written
    // "05".
    const int minInt = firstZero < 0 ? 0 : places - firstZero;
    int required = 0, optional = 0;
    for (char c : fracPart) {
        // A "0" makes the "#" places before it required as well: "#0" ends with required 2 and
        // optional 0.
        if (c == '0')
            required = optional + required + 1, optional = 0;
        else if (c == '#')
            ++optional;
    }
    const int decimals = required + optional;
    std::string s = Fixed(v, decimals);
    bool neg = false;
    if (!s.empty() && s[0] == '-') {
        neg = true;
        s.erase(0, 1);
    }
    std::string ip = s, fp;
    if (const auto p = s.find('.'); p != std::string::npos) {
        ip = s.substr(0, p);
        fp = s.substr(p + 1);
    }
    while (static_cast<int>(fp.size()) > required && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Without a required integer digit the lone zero is dropped, so "#.##" writes 0.5 as ".5".
    if (ip == "0" && minInt == 0) ip.clear();
    if (static_cast<int>(ip.size()) < minInt)
        ip = std::string(static_cast<std::size_t>(minInt) - ip.size(), '0') + ip;
    // Must follow the zero padding, so that added zeros are grouped too: 5 with "0,000" becomes
    // "0005", then "0,005".
    if (grouping) ip = Group(ip);
    std::string out = ip;
    if (!fp.empty()) {
        out += '.';
        out += fp;
    }
    // Zero with only "#" places has lost all its digits by now; one is put back.
    if (out.empty()) out.push_back('0');
    if (neg) out = Negative(out);
    return out;
}

}  // namespace

std::string ToText(float v) {
    return Shortest(v);
}
std::string ToText(double v) {
    return Shortest(v);
}
std::string ToText(std::int64_t v) {
    return std::to_string(v);
}

std::string FormatNumber(double v, std::string_view format, bool isInteger) {
    if (format.empty()) return isInteger ? ToText(static_cast<std::int64_t>(v)) : ToText(v);
    const char kind = format[0];
    const std::string_view rest = format.substr(1);
    int p = 0;
    // A standard format is one letter with an optional precision, and p = -1 means none was given.
    // Everything else goes to the custom form.
    const bool standard = std::isalpha(static_cast<unsigned char>(kind)) && ReadPrecision(rest, p, -1);
    if (standard) {
        switch (kind) {
            case 'F':
            case 'f':
                return Fixed(v, p < 0 ? 2 : p);
            case 'N':
            case 'n': {
                std::string s = Fixed(v, p < 0 ? 2 : p);
                // The sign is taken off first so that grouping sees digits only: -1234.5 with "N1"
                // gives "-1,234.5".
                const bool neg = !s.empty() && s[0] == '-';
                if (neg) s.erase(0, 1);
                const auto dot = s.find('.');
                std::string out = Group(s.substr(0, dot)) + (dot == std::string::npos ? "" : s.substr(dot));
                return neg ? "-" + out : out;
            }
            case 'D':
            case 'd': {
                // D and X apply to integers only. Other values leave the switch for the custom
                // form, where "D3" holds no digit places and 2.5 comes out as "3".
                if (!isInteger) break;
                auto i = static_cast<std::int64_t>(v);
                std::string digits = std::to_string(i < 0 ? -i : i);
                // The precision counts digits without the sign: -7 with "D3" is "-007". Without a
                // precision p is -1 and nothing is padded.
                if (static_cast<int>(digits.size()) < p)
                    digits = std::string(static_cast<std::size_t>(p) - digits.size(), '0') + digits;
                return i < 0 ? "-" + digits : digits;
            }
            case 'P':
            case 'p':
                return Fixed(v * 100.0, p < 0 ? 2 : p) + " %";
            case 'X':
            case 'x': {
                if (!isInteger) break;
                char buf[32];
                // Negative integers show their 64-bit two's complement, so -1 is sixteen F digits.
                // The precision is a minimum length: 255 with "X4" is "00FF".
                std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                              static_cast<unsigned long long>(static_cast<std::int64_t>(v)));
                std::string s = buf;
                if (static_cast<int>(s.size()) < p)
                    s = std::string(static_cast<std::size_t>(p) - s.size(), '0') + s;
                return s;
            }
            case 'G':
            case 'g':
                return isInteger ? ToText(static_cast<std::int64_t>(v)) : ToText(v);
            default:
                break;
        }
    }
    return Custom(v, format);
}

// Strings and bools ignore the format. An integer without a format is written directly, not
// through double, so all its 64 bits stay exact.
std::string FormatArg::Write(std::string_view format) const {
    struct V {
        std::string_view f;
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const {
            return f.empty() ? ToText(i) : FormatNumber(static_cast<double>(i), f, true);
        }
        std::string operator()(float x) const { return f.empty() ? ToText(x) : FormatNumber(x, f); }
        std::string operator()(double x) const { return f.empty() ? ToText(x) : FormatNumber(x, f); }
    };
    return std::visit(V{format}, v_);
}

std::string Format(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // "}}" yields one brace, and a lone "}" is kept as it is.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const auto close = pattern.find('}', i + 1);
        // No closing brace is left, so the rest of the pattern is copied unchanged.
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view body = pattern.substr(i + 1, close - i - 1);
        // Split at the colon before looking for a comma, so that the comma in "{0:#,0}" belongs to
        // the format and is not read as a width.
        const auto colon = body.find(':');
        std::string_view head = body.substr(0, colon);
        const std::string_view fmt =
            colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
        int width = 0;
        if (const auto comma = head.find(','); comma != std::string_view::npos) {
            std::string_view w = head.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
            const char* first = w.data();
            // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
            if (!w.empty() && w.front() == '+') ++first;
            auto [p, ec] = std::from_chars(first, w.data() + w.size(), width);
            // A bad width empties head, which sends the placeholder to the branch below that
            // copies it as written.
            if (ec != std::errc{} || p != w.data() + w.size() || width < -kMaxWidth || width > kMaxWidth)
                width = 0, head = {};
            else
                head = head.substr(0, comma);
        }
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(head.data(), head.data() + head.size(), index);
        // The whole of head must be a number: "{0x}" stops before the end, and "{-1}" fails
        // because the index is unsigned.
        if (head.empty() || ec != std::errc{} || p != head.data() + head.size() || index >= args.size()) {
            out.append(pattern.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::string text = args[index].Write(fmt);
        const auto pad = static_cast<std::size_t>(std::abs(width));
        // Longer text is never cut. "ab" gets three spaces in front for width 5, and three behind
        // for -5.
        if (text.size() < pad) {
            if (width > 0)
                text = std::string(pad - text.size(), ' ') + text;
            else
                text.append(pad - text.size(), ' ');
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace engine
