/*
 * Two storage back-ends for SaveManager, one over the key-value store and one over the
 * preferences, each passing text through unchanged. Save and Load use the name exactly as given,
 * whereas Delete takes a bare document name and adds the slot digit itself. A full wipe calls back
 * into SaveManager for the document names, so the index must still be there when it starts.
 */
#include "engine/io/KeyValueStore.h"
#include "engine/io/Preferences.h"
#include "game/save/ISave.h"
#include "game/save/SaveManager.h"

namespace game {

namespace {
// The store's group opens and ends with this object, so it must outlive the writes meant to belong
// to it.
class KeyValueGroup final : public ISave::Group {
public:
    KeyValueGroup() : group_(engine::SaveStore::Default()) {}
    void Commit() override { group_.Commit(); }

private:
    engine::KeyValueStore::Group group_;
};
}  // namespace

void KeyValueSaveMethod::Save(const std::string& file, const std::string& value) {
    engine::SaveStore::Default().Set(file, value);
}

std::optional<std::string> KeyValueSaveMethod::Load(const std::string& file) {
    return engine::SaveStore::Default().Get(file);
}

void KeyValueSaveMethod::Delete(const std::string& file) {
    engine::SaveStore::Default().Delete(file + "0");
}

void KeyValueSaveMethod::DeletAll() {
    std::vector<std::string> names = SaveManager::LoadAllFileName();
    names.push_back(SaveManager::allFileNameStr);
    for (const std::string& name : names) Delete(name);
    engine::SaveStore::DeleteDefaultFile();
}

std::optional<std::vector<std::string>> KeyValueSaveMethod::Keys() {
    return engine::SaveStore::Default().Keys();
}

std::unique_ptr<ISave::Group> KeyValueSaveMethod::BeginGroup() {
    return std::make_unique<KeyValueGroup>();
}

void PreferencesSaveMethod::Save(const std::string& file, const std::string& value) {
    engine::PlayerPrefs::SetString(file, value);
    engine::PlayerPrefs::Save();
}

std::optional<std::string> PreferencesSaveMethod::Load(const std::string& file) {
    // Keeps a missing key, which gives none, apart from a stored empty text.
    if (!engine::PlayerPrefs::HasKey(file)) return std::nullopt;
    return engine::PlayerPrefs::GetString(file);
}

void PreferencesSaveMethod::Delete(const std::string& file) {
    // For "Foo" this removes "Foo0" and "Foo1"; an absent slot is skipped without a flush.
    for (int slot = 0; slot < 2; ++slot) {
        const std::string key = file + std::to_string(slot);
        if (!engine::PlayerPrefs::HasKey(key)) continue;
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::Save();
    }
}

void PreferencesSaveMethod::DeletAll() {
    std::vector<std::string> names = SaveManager::LoadAllFileName();
    // The index goes last, so a wipe cut short still leaves the list of names.
    names.push_back(SaveManager::allFileNameStr);
    for (const std::string& name : names) Delete(name);
}

}  // namespace game
