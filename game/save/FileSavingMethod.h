#pragma once
// Three slots, one text file per key in the folder "File" of the persistent data folder, written by a
// worker thread from a queue. Save returns at once; writes of one key reach the disk in the order of
// their Save calls. Load does not see writes still waiting in the queue. The destructor waits for the
// writer to drain the queue.
//
// Keys are encoded into file names (letters, digits, "_" and "-" kept, every other byte as %XX), so no
// key can name a file outside the folder.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "game/save/ISave.h"

namespace game {

class FileSavingMethod final : public ISave {
public:
    struct SaveValuePara {
        std::string file;   // the key
        std::string value;  // the text
    };

    FileSavingMethod();
    ~FileSavingMethod() override;
    FileSavingMethod(const FileSavingMethod&) = delete;
    FileSavingMethod& operator=(const FileSavingMethod&) = delete;

    int backupCount() override { return 3; }
    void Save(const std::string& file, const std::string& value) override;
    std::optional<std::string> Load(const std::string& file) override;
    void Delete(const std::string& file) override;
    void DeletAll() override;

    // True while a writer thread runs (it ends itself once the queue is empty).
    bool IsWriting();
    // Waits until the writer has taken every queued write and ended, at most `bound`; false when it
    // still runs then.
    bool WaitIdle(std::chrono::milliseconds bound);
    const std::string& FilePath() const { return filePath; }
    // The file that holds the copy under `key`.
    std::string FileOf(const std::string& key) const;

private:
    void SaveValue();
    static void DeepCleanupFile(const std::string& path);

    std::mutex lock;               // guards queue and writing
    std::condition_variable idle;  // signalled when writing becomes false
    std::thread saveThread;        // the last writer started; joined before the next one starts
    bool writing = false;          // the writer in saveThread still runs
    std::deque<SaveValuePara> queue;
    std::string filePath;  // persistent data path + "/File/"
};

}  // namespace game
