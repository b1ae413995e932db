#pragma once
// A save back-end in memory for the harnesses: two slots per file, every text kept in one map.

#include <map>
#include <optional>
#include <string>

#include "game/save/ISave.h"

namespace fuzzing {

class MemorySave final : public game::ISave {
public:
    int backupCount() override { return 2; }
    void Save(const std::string& file, const std::string& value) override { texts[file] = value; }
    std::optional<std::string> Load(const std::string& file) override {
        auto it = texts.find(file);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    void Delete(const std::string& file) override {
        texts.erase(file + "0");
        texts.erase(file + "1");
    }
    void DeletAll() override { texts.clear(); }
    std::map<std::string, std::string> texts;
};

}  // namespace fuzzing
