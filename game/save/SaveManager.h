#pragma once
// SaveManager: the game's one persistence service. A process-wide store of named JSON documents kept
// in memory; each change rewrites its whole document through the back-end (saveMethod). One save
// counter, shared by all documents and the index, stamps every copy; copies rotate over the back-end's
// slots, and loading takes the newest readable copy. Main thread only; every operation is synchronous.
//
// A write the back-end cannot take (a full disk, a read-only or locked store) is logged and counted,
// not reported as saved, and the game goes on: a changed document keeps the change in memory and its
// next write carries it; a new one stays unlisted until its owner saves it again. A read it cannot make (in
// Init) throws engine::IoError: a store that cannot be read must not pass for an empty one, or defaults would
// be written over what it holds. A copy that cannot be read is kept aside under its key + ".damaged"
// (logged) before anything can write its slot again.
//
// Records: LoadObject/SaveObject map a record's public fields to the members of a JSON object (see
// "engine/io/JsonFwd.h"). Each LoadObject returns a new object; a member missing from the stored JSON
// keeps the constructor's default. A stored member of the wrong kind keeps its default too (a list
// element or map entry of the wrong kind is left out), the rest of the record is read, and the log
// names each; only a stored record that is not an object at all loads as none.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/JsonFwd.h"
#include "game/save/ISave.h"

namespace game {

using Json = engine::json::Json;

class SaveManager {
public:
    // The back-end; a KeyValueSaveMethod unless the wipe set another.
    static std::shared_ptr<ISave> saveMethod;
    static inline const std::string allFileNameStr = "AllFileName";
    static inline const std::string gameData = "GameData";
    static inline const std::string saveCountKey = "saveCount";
    // A document copy that cannot be read is kept under its key with this appended (the newest one).
    static inline const std::string damagedSuffix = ".damaged";
    // Raised, when set, after a load fell back to an older copy / found copies but none readable.
    static std::function<void()> usingOldFile;
    static std::function<void()> dataCrash;

    // Makes the in-memory state anew and loads the index and every listed document. A document's text
    // is checked whole and split into its members, each kept as text until something reads it.
    static void Init();
    // The stored value of `key` in document `file`; null when there is none.
    static Json Load(const std::string& file, const std::string& key);
    // The record stored under the pair as a new object; none when nothing (or null) is stored.
    template <class T>
    static std::shared_ptr<T> LoadObject(const std::string& file, const std::string& key);
    // Stores the record under the pair and writes its document; false when the back-end could not
    // take the write (logged). A null pointer stores null.
    template <class T>
    static bool SaveObject(const std::string& file, const std::string& key, const T& object_Save);
    template <class T>
    static bool SaveObject(const std::string& file, const std::string& key,
                           const std::shared_ptr<T>& object_Save);
    // Stores the value itself under the pair and writes its document; false as for SaveObject.
    static bool Save(const std::string& file, const std::string& key, Json value);
    // Makes the writes of `writes` land together: on a back-end with transactions (the default one)
    // a run killed midway keeps none of them. False when the back-end could not take them (logged):
    // then none is stored, and memory keeps them for the documents' next writes, as for one write.
    static bool SaveTogether(const std::function<void()>& writes);
    // Forgets a document and deletes its copies.
    static void DeleteFile(const std::string& path);
    // The names of all known documents, and every one of them that is in memory.
    static std::pair<std::vector<std::string>, std::map<std::string, Json>> ExportAll();
    static int SetSaveIndexNext(int index);
    // Reads the index and returns the names of the stored documents, in the index's order.
    static std::vector<std::string> LoadAllFileName();

    // One write request: keeps what it writes, and the constructor performs the write.
    class SaveValue_Class {
    public:
        SaveValue_Class(std::string file, std::string key, Json value);
        ~SaveValue_Class();
        SaveValue_Class(const SaveValue_Class&) = delete;
        SaveValue_Class& operator=(const SaveValue_Class&) = delete;

        // Nothing reads or sets it; the write runs on the thread that makes the request.
        std::shared_ptr<std::thread> thread;

    private:
        std::string file;
        std::string key;
        std::unique_ptr<Json> value;  // held apart: this header sees only the JSON declarations
    };
    static bool SaveValue_Sync(const std::string& file, const std::string& key, Json value);
    // The same write, made on the calling thread while holding obj_Lock.
    static bool SaveValue_Async(const std::string& file, const std::string& key, Json value);

    // Whole-save export, import and wipe. The whole-save JSON is one object whose members are the
    // documents by name, each exactly as stored; the index is not part of it.
    // Reloads the store and returns the whole save.
    static Json ExportData();
    // Writes the whole-save text into the file `path` (written beside it, then renamed over it).
    static void ExportDataToPath(const std::string& path);
    // Writes the whole-save text into a new file in the folder `path`, named after the local date and
    // time with ".kxsavedata".
    static void ExportData(const std::string& path);
    // Replaces the whole save by `data`, all or nothing: data that is not an object of documents
    // changes nothing, logs an error and returns false; a failure while writing restores the old save
    // and is passed on. Every imported document gets fresh stamps.
    static bool ImportData(Json data);
    // Reads a whole-save file and imports it; a file that is not JSON logs an error and throws.
    static bool ImportData(const std::string& path);
    // Forgets every document and erases the back-end (outside the running game: every kind of storage).
    static void DeleteLocalData();

    static std::int64_t SaveCount();
    // Writes that the back-end could not take since the process started.
    static std::uint64_t FailedWrites();
    // Back to the state of a fresh process (tests).
    static void Reset();

private:
    using Reader = void (*)(const Json&, void*, std::vector<std::string>& notes);
    using Writer = void (*)(std::string&, const void*);
    static bool LoadRecord(const std::string& file, const std::string& key, Reader read, void* out);
    static bool SaveRecord(const std::string& file, const std::string& key, Writer write, const void* object);
    // Stores `value`, or else the JSON text `text`, under the pair and writes the document. Outside
    // a group a back-end failure is logged and gives false; inside one it goes on to the group's owner.
    static bool SaveValue(const std::string& file, const std::string& key, Json* value, std::string* text);
    static void StoreValue(const std::string& file, const std::string& key, Json* value, std::string* text);
    static void SaveAllFileName();
    static void SaveFile(const std::string& fileName);

    static std::mutex obj_Lock;
};

namespace savedetail {
template <class T>
void ReadAny(const Json& j, void* out, std::vector<std::string>& notes) {
    engine::json::KeepingScope keeping(notes);
    if constexpr (engine::json::Record<T>)
        ReadRecord(j, *static_cast<T*>(out));
    else
        engine::json::Read(j, *static_cast<T*>(out));
}
template <class T>
void WriteAny(std::string& text, const void* in) {
    if constexpr (engine::json::Record<T>)
        WriteRecordText(text, *static_cast<const T*>(in));
    else
        engine::json::WriteText(text, *static_cast<const T*>(in));
}
}  // namespace savedetail

template <class T>
std::shared_ptr<T> SaveManager::LoadObject(const std::string& file, const std::string& key) {
    auto out = std::make_shared<T>();
    if (!LoadRecord(file, key, &savedetail::ReadAny<T>, out.get())) return nullptr;
    return out;
}

template <class T>
bool SaveManager::SaveObject(const std::string& file, const std::string& key, const T& object_Save) {
    return SaveRecord(file, key, &savedetail::WriteAny<T>, &object_Save);
}

template <class T>
bool SaveManager::SaveObject(const std::string& file, const std::string& key,
                             const std::shared_ptr<T>& object_Save) {
    if (object_Save) return SaveObject(file, key, *object_Save);
    return SaveRecord(file, key, nullptr, nullptr);
}

}  // namespace game
