#pragma once
// A clean save store over an empty data folder, and an in-memory back-end with any number of slots.

#include <map>
#include <nlohmann/json.hpp>

#include "game/save/SaveManager.h"
#include "tests/support/TestWorld.h"

namespace savetest {

class MemorySave final : public game::ISave {
public:
    explicit MemorySave(int slots) : slots_(slots) {}
    int backupCount() override { return slots_; }
    void Save(const std::string& file, const std::string& value) override {
        texts[file] = value;
        writes.push_back(file);
    }
    std::optional<std::string> Load(const std::string& file) override {
        auto it = texts.find(file);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    void Delete(const std::string& file) override {
        for (int s = 0; s < slots_; ++s) texts.erase(file + std::to_string(s));
    }
    void DeletAll() override { texts.clear(); }
    std::optional<std::vector<std::string>> Keys() override {
        if (!canList) return std::nullopt;
        std::vector<std::string> keys;
        for (const auto& [key, text] : texts) keys.push_back(key);
        return keys;
    }

    bool canList = true;
    std::map<std::string, std::string> texts;
    std::vector<std::string> writes;  // keys in the order written

private:
    int slots_;
};

class SaveTest : public testsupport::EngineTest {
protected:
    SaveTest() { game::SaveManager::Reset(); }
    ~SaveTest() override { game::SaveManager::Reset(); }

    // Makes an in-memory back-end with `slots` slots the store's.
    MemorySave& UseMemory(int slots) {
        auto m = std::make_shared<MemorySave>(slots);
        game::SaveManager::saveMethod = m;
        return *m;
    }
    static nlohmann::ordered_json Parse(const std::string& text) {
        return nlohmann::ordered_json::parse(text);
    }
};

}  // namespace savetest
