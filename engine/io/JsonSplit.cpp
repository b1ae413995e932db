/*
 * Splits the text of a JSON object into its top-level members without building any values.
 * SplitObject walks the text once with a Scanner, whose methods share one cursor and call each
 * other recursively for nested values. Names are decoded, while each value is checked and handed
 * back as a slice of the input. A method that returns false may leave the cursor midway, so the
 * failure passes straight up and the whole split yields nullopt.
 */
#include "engine/io/JsonSplit.h"

#include <cmath>
#include <cstdlib>

#include "engine/io/JsonFwd.h"
#include "engine/io/TextEncoding.h"

namespace engine::json {

namespace {

// A strict one-pass checker of JSON text, accepting exactly what the library's parser accepts.
class Scanner {
public:
    explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool AtEnd() const { return p_ == end_; }
    const char* Here() const { return p_; }

    // These four are the only blanks JSON knows; isspace would also let form feeds and vertical
    // tabs through.
    void SkipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Leaves the cursor alone on a mismatch, so it serves both for required characters and for
    // optional ones such as a sign.
    bool Take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // Having no mark is fine and returns true. A first byte of 0xef without the other two bytes is
    // refused, as no JSON token can start with it.
    bool SkipBom() {
        if (p_ == end_ || static_cast<unsigned char>(*p_) != 0xef) return true;
        if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xbb ||
            static_cast<unsigned char>(p_[2]) != 0xbf)
            return false;
        p_ += 3;
        return true;
    }

    // A string after its opening quote; its decoded text goes to `out` when given.
    bool String(std::string* out) {
        // Start of the bytes not yet copied to `out`. UTF-8 sequences stay within the run; an
        // escape ends it, because its decoded form differs from its text.
        const char* run = p_;
        while (true) {
            // Plain ASCII in one stretch.
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++p_;
            }
            // The text ended before the closing quote.
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (out) out->append(run, p_);
                ++p_;
                return true;
            }
            // Control characters, line breaks included, must be written as escapes inside a
            // string.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence()) return false;
                continue;
            }
            // An escape.
            if (out) out->append(run, p_);
            ++p_;
            if (p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    if (out) *out += e;
                    break;
                case 'b':
                    if (out) *out += '\b';
                    break;
                case 'f':
                    if (out) *out += '\f';
                    break;
                case 'n':
                    if (out) *out += '\n';
                    break;
                case 'r':
                    if (out) *out += '\r';
                    break;
                case 't':
                    if (out) *out += '\t';
                    break;
                case 'u': {
                    char32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xdc00 && code <= 0xdfff) return false;  // a low surrogate first
                    if (code >= 0xd800 && code <= 0xdbff) {
                        char32_t low = 0;
                        // A high surrogate counts only together with an escaped low one right
                        // after it.
                        if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xdc00 || low > 0xdfff)
                            return false;
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    }
                    if (out) AppendUtf8(*out, code);
                    break;
                }
                default:
                    return false;
            }
            // The next run starts behind the escape, so its raw characters are not copied as well.
            run = p_;
        }
    }

    // Checks the form and the range, and stops at the first character that does not belong to the
    // number. For 01 it stops after the 0, and the caller refuses the 1 because it expects a comma
    // or a closing bracket.
    bool Number() {
        const char* start = p_;
        bool checkRange = false;
        Take('-');
        if (Take('0')) {
        } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
            Digits();
        } else {
            return false;
        }
        if (Take('.')) {
            if (!Digits()) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            // One sign at most: after a plus, a minus is not tried, so 1e+-5 fails for want of
            // digits.
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
            checkRange = true;
        }
        // Only an exponent or some 300 digits can leave the range of a double, which the parser refuses.
        if (!checkRange && p_ - start < 300) return true;
        // Copied because strtod needs a terminating NUL, which a slice of the text does not have.
        // 1e999 becomes infinite and is refused; 1e-999 becomes 0 and passes.
        const std::string token(start, p_);
        return std::isfinite(std::strtod(token.c_str(), nullptr));
    }

    // The length is compared first so that the view never reaches past the end. Trailing letters,
    // as in nullx, are left for the caller to refuse.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Any value at `depth` (the nesting of the arrays and objects around it).
    bool Value(int depth) {
        // A value is required here, so text that stops after a colon or comma fails.
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                ++p_;
                // Nested objects are checked without collecting their members; they stay inside
                // the slice of the top-level member that holds them.
                return Object(depth + 1, nullptr);
            case '[':
                ++p_;
                return Array(depth + 1);
            case '"':
                ++p_;
                return String(nullptr);
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                // Also refuses every character that starts no value, since Number needs a digit
                // after an optional minus.
                return Number();
        }
    }

    // An object after its opening brace; its members go to `members` when given.
    bool Object(int depth, std::vector<SplitMember>* members) {
        // The outermost object has depth 1, so 256 levels pass and the 257th is refused, the same
        // limit as in Parse. It also bounds the recursion through Value.
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (Take('}')) return true;
        while (true) {
            // Asked for again after each comma, which is why {"a":1,} fails at the brace.
            if (!Take('"')) return false;
            std::string key;
            if (!String(members ? &key : nullptr)) return false;
            SkipBlanks();
            if (!Take(':')) return false;
            SkipBlanks();
            // Taken after the blanks and closed before the next ones, so {"a" : [1, 2] } yields
            // the slice [1, 2] with only its inner blanks. A repeated name is listed once for each
            // occurrence, whereas Parse folds them into one member.
            const char* from = p_;
            if (!Value(depth)) return false;
            if (members)
                members->push_back(
                    {std::move(key), std::string_view(from, static_cast<std::size_t>(p_ - from))});
            SkipBlanks();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            SkipBlanks();
        }
    }

    bool Array(int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (Take(']')) return true;
        while (true) {
            // After a comma this meets the bracket of [1,] and fails, so trailing commas are
            // refused here too.
            if (!Value(depth)) return false;
            SkipBlanks();
            if (Take(']')) return true;
            if (!Take(',')) return false;
            SkipBlanks();
        }
    }

private:
    // False when there is no digit at all, which refuses 1. and 1e.
    bool Digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    // Shifts digits into `code`, which the caller must set to 0 first; 00e9 gives 0xe9.
    bool Hex4(char32_t& code) {
        if (end_ - p_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<char32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates, nothing
    // above U+10FFFF), as the parser requires.
    bool Utf8Sequence() {
        const std::size_t n = TextEncoding::Utf8SequenceLength(reinterpret_cast<const unsigned char*>(p_),
                                                               reinterpret_cast<const unsigned char*>(end_));
        // A length of 0 means a malformed sequence: the cursor stays and the string fails.
        p_ += n;
        return n != 0;
    }

    // Spreads the code point over one to four bytes, six bits in each following byte. 0xe9 takes
    // the two-byte form: 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9. String has already refused lone
    // surrogates.
    static void AppendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }

    const char* p_;
    const char* end_;
};

}  // namespace

// An empty object gives an empty list, while nullopt means the text is not a valid JSON object.
// The value slices point into `text`, so its storage must outlive them; the names are copies.
std::optional<std::vector<SplitMember>> SplitObject(std::string_view text) {
    Scanner scan(text);
    if (!scan.SkipBom()) return std::nullopt;
    scan.SkipBlanks();
    // Object starts behind the opening brace, so it is taken here. A valid text whose top value is
    // an array or a scalar ends here with nullopt.
    if (!scan.Take('{')) return std::nullopt;
    std::vector<SplitMember> members;
    if (!scan.Object(1, &members)) return std::nullopt;
    scan.SkipBlanks();
    // The parser takes a NUL byte where a token would start as the end of the text.
    if (!scan.AtEnd() && *scan.Here() != '\0') return std::nullopt;
    return members;
}

}  // namespace engine::json
