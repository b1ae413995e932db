#pragma once
// A back-end of the save store: texts under keys (a document or index name followed by a slot
// number), a number of rotating slots, and erasure of what the store put into it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class SavingMethod { Preferences = 0, FileSaving = 1, KeyValue = 2 };

class ISave {
public:
    virtual ~ISave() = default;
    virtual int backupCount() = 0;
    virtual void Save(const std::string& file, const std::string& value) = 0;
    // The text under the key, or none.
    virtual std::optional<std::string> Load(const std::string& file) = 0;
    // Deletes every slot copy of the document named `file`.
    virtual void Delete(const std::string& file) = 0;
    // Erases every copy that the store wrote, the index included.
    virtual void DeletAll() = 0;
    // Every key the back-end holds, when it holds nothing but the store's copies and can list them;
    // none otherwise. The store rebuilds an index that cannot be read from it.
    virtual std::optional<std::vector<std::string>> Keys() { return std::nullopt; }

    // Writes made while a group lives land together on Commit, or not at all when it is dropped.
    // Back-ends without transactions write each at once and return none.
    class Group {
    public:
        virtual ~Group() = default;
        virtual void Commit() = 0;
    };
    virtual std::unique_ptr<Group> BeginGroup() { return nullptr; }
};

// One slot in the key-value save store's default file. The back-end in use.
class KeyValueSaveMethod final : public ISave {
public:
    int backupCount() override { return 1; }
    void Save(const std::string& file, const std::string& value) override;
    std::optional<std::string> Load(const std::string& file) override;
    void Delete(const std::string& file) override;
    void DeletAll() override;
    std::optional<std::vector<std::string>> Keys() override;
    std::unique_ptr<Group> BeginGroup() override;
};

// Two slots in the platform preferences, flushed after every change.
class PreferencesSaveMethod final : public ISave {
public:
    int backupCount() override { return 2; }
    void Save(const std::string& file, const std::string& value) override;
    std::optional<std::string> Load(const std::string& file) override;
    void Delete(const std::string& file) override;
    void DeletAll() override;
};

}  // namespace game
