/*
 * Turns outside text into JSON values, writes the text pieces of records, and words the errors met
 * while reading them. Parse measures the nesting on the raw text first, then lets the library's
 * event parser drive OrderedBuilder, which keeps a stack of the arrays and objects still open.
 * KeepingScope objects form a chain per thread through activeKeeping; readers fetch the innermost
 * one with Active and must pair each Enter with a Leave, or later notes name the wrong path. Wrong
 * values end in RecordError, malformed text in the library's own exceptions.
 */
#include "engine/io/JsonRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>
#include <utility>

#include "engine/io/TextEncoding.h"

namespace engine::json {

// Signed and unsigned integers share one wording because the parser picks between them by sign
// alone: 5 is stored as unsigned, -5 as signed.
const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a floating number";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "a discarded value";
    }
    return "an unknown value";
}

// For a misplaced 1.5 the text reads "expected an integer, found a floating number 1.5". Arrays,
// objects and texts are named by kind alone; dumping a text that is not valid UTF-8 would throw
// the library's exception, which the handlers for RecordError do not catch.
void Mismatch(const Json& j, const char* expected) {
    std::string found = KindName(j);
    if (j.is_primitive() && !j.is_string()) found += " " + j.dump();
    throw RecordError(std::string("expected ") + expected + ", found " + found);
}

namespace {

// The bytes that a quoted text cannot hold as they are.
constexpr std::array<bool, 256> kEscaped = [] {
    // Bytes from 0x80 up stay false, since AppendQuoted handles them as UTF-8 before it looks
    // here.
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

}  // namespace

// Copies unescaped stretches whole instead of byte by byte. For a"b the quote at index 1 flushes
// "a", moves `run` to 2 and adds the escape; the final append brings "b". When it throws, `out`
// already holds the opening quote and whatever was flushed before.
void AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t run = 0;  // start of the bytes not yet appended
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t n = TextEncoding::Utf8SequenceLength(bytes + i, bytes + s.size());
            if (n == 0) throw RecordError("a text is not valid UTF-8");
            // The loop's own ++i steps over the last byte of the sequence. `run` is left alone, so
            // the sequence is copied unchanged with its stretch.
            i += n - 1;
            continue;
        }
        if (!kEscaped[c]) continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

// Non-finite values must leave before the ".0" step, which would otherwise turn "inf" into
// "inf.0".
void AppendDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same double, at
    // most 24 characters, so the buffer suffices. 2.0 comes out as "2" and needs the suffix below;
    // 1e+30 already has its "e".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // Kept floating when read back, as a dump keeps it.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

namespace {

// Builds the value as the library's own parser does (a repeated member keeps its first place and
// takes the last value), but finds a member's place through a hash index once an object grows, so
// an object of n members is built in time linear in n, not quadratic.
class OrderedBuilder {
public:
    explicit OrderedBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(std::move(v)); }
    bool start_object(std::size_t) {
        // Place runs before the push, while the back of the stack is still the parent that
        // receives the new object.
        open_.push_back({Place(Json::object()), {}});
        return true;
    }
    // Finds or adds the member and leaves member_ on it for the value event that follows. With
    // {"a":1,"b":2,"a":3} the second "a" finds place 0, so the result is a=3, b=2.
    bool key(std::string& k) {
        Open& o = open_.back();
        // The ordered map's own lookups are the linear ones; its vector is used directly.
        auto& members = static_cast<Json::object_t::Container&>(o.value->get_ref<Json::object_t&>());
        constexpr std::size_t kScanned = 16;  // small objects are searched in place
        std::size_t at = members.size();
        if (members.size() <= kScanned) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == k) at = i;
        } else {
            if (o.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i) o.index.emplace(members[i].first, i);
            // A new name gets the place it is about to take, a known one returns its old place.
            // The index copies `k`, so the name can still be moved into the member list below.
            auto [it, added] = o.index.emplace(k, members.size());
            at = it->second;
        }
        if (at == members.size()) members.emplace_back(std::move(k), nullptr);
        member_ = &members[at].second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back({Place(Json::array()), {}});
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    // A template, so that the exception is thrown with its own type. Throwing also keeps Parse
    // from returning a half-built value.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    struct Open {
        // Points into the parent's storage. It stays valid while this level is open, because
        // values are then added to the innermost level and the parent's list does not grow.
        Json* value;
        std::unordered_map<std::string, std::size_t> index;  // member places, made once it pays
    };

    template <class V>
    bool Put(V&& v) {
        Place(Json(std::forward<V>(v)));
        return true;
    }
    // Puts a value where the text stands: the root, the next element, or the member just named.
    Json* Place(Json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        // Inside an object, key has set member_ since the last value. A nested object moves
        // member_ to its own members, but the parent's next event is another key or its end, so
        // the old pointer is not used again.
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.push_back(std::move(v));
            return &elements.back();
        }
        *member_ = std::move(v);
        return member_;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* member_ = nullptr;
};

}  // namespace

Json Parse(std::string_view text) {
    // Counted on the text first: the parser itself would build any depth, but writing or copying the
    // value afterwards recurses once per level.
    int depth = 0;
    // Brackets inside strings must not count, and a backslash skips the next character so that an
    // escaped quote does not end the string. Surplus closing brackets take the count below zero;
    // the parser then refuses the text at the first of them.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                throw Json::parse_error::create(101, i + 1,
                                                "nesting deeper than " + std::to_string(kMaxDepth), nullptr);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    Json root;
    OrderedBuilder builder(root);
    // The result needs no check: every handler returns true and errors leave as exceptions.
    Json::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

// The number in each pair counts the levels around the value. For {"a":[1]} the object gives 1,
// the array 2, and the scalar is skipped, so the answer is 2; an empty array gives 1.
int Depth(const Json& j) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> stack{{&j, 0}};
    while (!stack.empty()) {
        // Copied, not referenced, because pop_back destroys the entry.
        auto [v, d] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        for (const auto& e : *v) stack.emplace_back(&e, d + 1);
    }
    return deepest;
}

namespace {
thread_local KeepingScope* activeKeeping = nullptr;
}

// Keeps a pointer to `notes`, which must outlive the scope. The path starts empty, so a nested
// scope names members from where it was opened.
KeepingScope::KeepingScope(std::vector<std::string>& notes) : outer_(activeKeeping), notes_(&notes) {
    activeKeeping = this;
}

// Puts the outer scope back, so scopes must end in reverse order and on the thread that opened
// them.
KeepingScope::~KeepingScope() {
    activeKeeping = outer_;
}

KeepingScope* KeepingScope::Active() {
    return activeKeeping;
}

// The returned mark is the path's old length, to which Leave cuts it back. From "itemList" (mark
// 8), element 2 gives "itemList[2]" (mark 11), then "count" gives "itemList[2].count".
std::size_t KeepingScope::Enter(std::string_view member) {
    const std::size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += member;
    return mark;
}

std::size_t KeepingScope::Enter(std::size_t element) {
    const std::size_t mark = path_.size();
    path_ += '[' + std::to_string(element) + ']';
    return mark;
}

void KeepingScope::Note(const char* what, const char* outcome) {
    notes_->push_back("member \"" + path_ + "\": " + what + "; " + outcome);
}

// For a nested record the error passes through ReadMember, which adds the member's name or, within
// a KeepingScope, notes it; for the outermost record it reaches the caller.
void ExpectObject(const Json& j, const char* type) {
    if (!j.is_object()) throw RecordError(std::string(type) + " must be a JSON object, found " + KindName(j));
}

}  // namespace engine::json
