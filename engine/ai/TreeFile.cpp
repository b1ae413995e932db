/*
 * Quotes names for messages, strips the tag from problem texts and reads whole files.
 */
#include "engine/ai/TreeFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::treefile {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

std::string JsonProblem(std::string problem) {
    // Drops a leading bracketed tag: "[x.1] bad value" becomes "bad value", while a text without
    // one passes unchanged.
    if (const auto close = problem.find("] "); problem.rfind('[', 0) == 0 && close != std::string::npos)
        problem.erase(0, close + 2);
    return problem;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    // Only regular files are opened, so a directory gives nullopt; an empty file gives an empty
    // string.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace engine::treefile
