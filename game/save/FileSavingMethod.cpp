/*
 * Save puts a copy of the text in the queue and starts a writer thread if none runs; SaveValue
 * empties the queue to disk and ends. The flag writing, guarded by lock together with the queue,
 * decides who starts a thread and when WaitIdle may return. Load and Delete go straight to the
 * files on the calling thread.
 */
#include "game/save/FileSavingMethod.h"

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace game {

namespace {
// "a b/1" becomes "a%20b%2F1". "%" is itself encoded, so two different keys never share a file
// name. The unsigned cast keeps bytes above 127 from giving a negative index into kHex.
std::string EncodeKey(const std::string& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size());
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

FileSavingMethod::FileSavingMethod() : filePath(engine::Application::PersistentDataPath() + "/File/") {}

FileSavingMethod::~FileSavingMethod() {
    std::thread last;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Moved out under the lock but joined after its release, because the writer needs the lock
        // to take entries and to end.
        last = std::move(saveThread);
    }
    if (last.joinable()) last.join();
}

std::string FileSavingMethod::FileOf(const std::string& key) const {
    return filePath + EncodeKey(key);
}

bool FileSavingMethod::IsWriting() {
    std::lock_guard<std::mutex> hold(lock);
    return writing;
}

bool FileSavingMethod::WaitIdle(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> hold(lock);
    return idle.wait_for(hold, bound, [this] { return !writing; });
}

void FileSavingMethod::Save(const std::string& file, const std::string& value) {
    std::lock_guard<std::mutex> hold(lock);
    queue.push_back({file, value});
    // A running writer looks at the queue under this same lock before it clears writing, so it is
    // sure to find the new entry.
    if (writing) return;
    // The previous writer has left its loop (writing is false); joining it cannot wait on the lock.
    if (saveThread.joinable()) saveThread.join();
    writing = true;
    saveThread = std::thread(&FileSavingMethod::SaveValue, this);
}

void FileSavingMethod::SaveValue() {
    try {
        engine::Files::CreateDirectories(filePath);
        for (;;) {
            SaveValuePara entry;
            {
                std::lock_guard<std::mutex> hold(lock);
                // The empty test and the clearing of writing share one hold of the lock; otherwise
                // a Save between them could leave an entry with no writer.
                if (queue.empty()) {
                    writing = false;
                    idle.notify_all();
                    return;
                }
                entry = std::move(queue.front());
                queue.pop_front();
            }
            // Written with the lock released, so Save need not wait for the disk.
            engine::Files::WriteAllText(FileOf(entry.file), entry.value);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("file save writer stopped: ") + e.what());
        std::lock_guard<std::mutex> hold(lock);
        // Cleared on failure too, so that WaitIdle can return and the next Save can start a new
        // writer.
        writing = false;
        idle.notify_all();
    }
}

std::optional<std::string> FileSavingMethod::Load(const std::string& file) {
    engine::Files::CreateDirectories(filePath);
    const std::string path = FileOf(file);
    if (!engine::Files::FileExists(path)) return std::nullopt;
    return engine::Files::ReadAllText(path);
}

void FileSavingMethod::Delete(const std::string& file) {
    engine::Files::CreateDirectories(filePath);
    // The count matches backupCount: "A" removes the files of "A0", "A1" and "A2".
    for (int slot = 0; slot < 3; ++slot) {
        const std::string path = FileOf(file + std::to_string(slot));
        if (!engine::Files::DeleteFile(path)) engine::Log::Info(path + "文件不存在");
    }
}

void FileSavingMethod::DeletAll() {
    DeepCleanupFile(engine::Application::PersistentDataPath() + "/File/");
}

void FileSavingMethod::DeepCleanupFile(const std::string& path) {
    if (!engine::Files::DirectoryExists(path)) return;
    engine::Files::DeleteDirectoryTree(path);
}

}  // namespace game
