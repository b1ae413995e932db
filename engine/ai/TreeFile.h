#pragma once
// What the behaviour-tree and dialogue-tree readers share: quoting names in errors, the JSON parser's
// message without its prefix, reading a whole file, and loading a tree once by address. Internal to
// engine/ai.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace engine::treefile {

// `text` in double quotes.
std::string Quoted(std::string_view text);
// A JSON parser's message (`what`) without the library's "[json.exception.parse_error.101] " prefix.
std::string JsonProblem(std::string what);
// The whole file, or nothing when `path` is not a readable regular file.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Reads the tree file at `path` with `parse(text, source)`; `kind` names the tree in the error.
template <class Parse>
auto LoadFile(const std::string& path, std::string_view kind, Parse parse)
    -> decltype(parse(std::string_view{}, path)) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        Log::Error("Refused " + std::string(kind) + " " + Quoted(path) + ": the file cannot be read");
        return nullptr;
    }
    return parse(*text, path);
}

// The tree of type T at `address`, read once and then kept in the asset registry, so owners of one
// address share it.
template <class T, class Parse>
std::shared_ptr<const T> Load(const std::string& address, std::string_view kind, Parse parse) {
    if (auto kept = Assets::Find<T>(address)) return kept;
    const std::shared_ptr<TextAsset> text = Assets::LoadText(address);
    if (!text) {
        Log::Error("Refused " + std::string(kind) + " " + Quoted(address) + ": there is no such asset (" +
                   Assets::WhyNoText(address) + ")");
        return nullptr;
    }
    std::shared_ptr<T> tree = parse(text->text, address);
    if (tree) Assets::Register(address, tree);
    return tree;
}

}  // namespace engine::treefile
