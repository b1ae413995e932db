#include "game/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/io/IoError.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/JsonSplit.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/save/SaveStoreState.h"

namespace game {

std::shared_ptr<ISave> SaveManager::saveMethod = std::make_shared<KeyValueSaveMethod>();
std::function<void()> SaveManager::usingOldFile;
std::function<void()> SaveManager::dataCrash;
std::mutex SaveManager::obj_Lock;

namespace {
const engine::RegisteredReset kReset{[] { SaveManager::Reset(); }};
}  // namespace

namespace savestate {

// Built on first use, so code that runs during static initialisation can already reach it.
State& S() {
    static State state;
    return state;
}

// ReadCopies lifts saveCount to the highest stamp it accepts, so the next number outranks the
// copies that were loaded.
std::int64_t NextCount() {
    // A stamp read from outside may already be the largest one; the counter then stays there.
    if (S().saveCount < std::numeric_limits<std::int64_t>::max()) ++S().saveCount;
    return S().saveCount;
}

// Turns a stamp of whatever JSON kind into a number: the float 3.9 gives 3, the float 1e12 gives
// 2147483647, and a string or null gives 0. Unsigned values too large for 64 signed bits are
// capped at the largest one.
std::int64_t StampOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::number_integer:
            return j.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto u = j.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        case Json::value_t::number_float: {
            // Truncated to a 32-bit integer, saturating, as the game's JSON helper does.
            const double d = std::trunc(j.get<double>());
            if (std::isnan(d)) return 0;
            if (d <= std::numeric_limits<std::int32_t>::min())
                return std::numeric_limits<std::int32_t>::min();
            if (d >= std::numeric_limits<std::int32_t>::max())
                return std::numeric_limits<std::int32_t>::max();
            return static_cast<std::int32_t>(d);
        }
        default:
            return 0;
    }
}

// A copy that cannot be read is overwritten by the next write of its slot (with defaults, when no copy
// was readable): its text is kept first under its key with ".damaged" appended, the newest damage
// replacing an older one, so what the player had is never destroyed unseen.
void KeepDamagedCopy(const std::string& key, const std::string& text) {
    const std::string aside = key + SaveManager::damagedSuffix;
    try {
        ISave& method = *SaveManager::saveMethod;
        if (method.Load(aside) != text) method.Save(aside, text);
    } catch (const engine::IoError& e) {
        NoteFailedWrite("cannot keep the damaged copy \"" + key + "\" aside as \"" + aside + "\"", e);
        return;
    }
    engine::Log::Error(key + ": the damaged copy (" + std::to_string(text.size()) + " bytes) is kept as \"" +
                       aside + "\"");
}

namespace {

// One readable copy: the index as a value, a document with its members kept as text.
struct Copy {
    std::optional<Json> index;
    std::optional<Document> document;
    std::int64_t stamp = 0;
};

// The copy that `text` holds; none for a text that is JSON null. Throws when it cannot be read.
std::optional<Copy> ReadCopy(const std::string& text, bool isDocument) {
    Copy copy;
    if (isDocument) {
        // The common case: checked and split in one pass, each member parsed only when it is loaded.
        if (std::optional<std::vector<engine::json::SplitMember>> members = engine::json::SplitObject(text)) {
            copy.document = Document::FromSplit(*members);
            const Json* stamp = copy.document->Find(SaveManager::saveCountKey);
            copy.stamp = stamp ? StampOf(*stamp) : 0;
            return copy;
        }
    }
    // Not one plain object: the parser says what is wrong with it, or that it is null.
    Json parsed = engine::json::Parse(text);
    if (parsed.is_null()) return std::nullopt;
    // The store writes objects only; anything else is as unreadable as broken text.
    if (!parsed.is_object())
        throw std::runtime_error(std::string("the copy is ") + engine::json::KindName(parsed) +
                                 ", not an object");
    auto it = parsed.find(SaveManager::saveCountKey);
    copy.stamp = it == parsed.end() ? 0 : StampOf(*it);
    if (isDocument)
        copy.document = Document::FromJson(std::move(parsed));
    else
        copy.index = std::move(parsed);
    return copy;
}

// Reads the copies of one name and returns the newest readable one.
std::optional<Copy> ReadNewestCopy(const std::string& name, bool isDocument) {
    ISave& method = *SaveManager::saveMethod;
    const int slots = method.backupCount();
    int read = 0;
    int failed = 0;
    std::int64_t best = -1;
    int winnerSlot = -1;
    std::optional<Copy> winner;
    for (int s = 0; s < slots; ++s) {
        // A failure of the back-end itself goes on: it says nothing about the copy.
        const std::optional<std::string> text = method.Load(name + std::to_string(s));
        if (!text) continue;
        if (isDocument && text->empty()) continue;
        ++read;
        std::optional<Copy> copy;
        try {
            copy = ReadCopy(*text, isDocument);
        } catch (const std::exception& e) {
            ++failed;
            if (isDocument) {
                engine::Log::Error("存档错误 fileName + save  " + std::string(e.what()) + "   " + name +
                                   std::to_string(s));
                KeepDamagedCopy(name + std::to_string(s), *text);
            }
            continue;
        }
        if (!copy) continue;
        if (copy->stamp >= best) {
            best = copy->stamp;
            winnerSlot = s;
            if (S().saveCount < best) S().saveCount = best;
            winner = std::move(copy);
        }
    }
    if (read > 0 && failed == read) {
        if (SaveManager::dataCrash) SaveManager::dataCrash();
        engine::Log::Error(name + "数据已经崩溃");
    } else if (failed > 0) {
        if (SaveManager::usingOldFile) SaveManager::usingOldFile();
        if (isDocument)
            engine::Log::Error(name + "数据使用了旧数据");
        else
            engine::Log::Info(name + "数据使用了旧数据");
    }
    if (winnerSlot >= 0) {
        S().saveFileIndexDic[name] = SaveManager::SetSaveIndexNext(winnerSlot);
        return winner;
    }
    if (isDocument && read == 0) engine::Log::Error(name + "存档正文不存在  置空");
    return std::nullopt;
}

}  // namespace

std::optional<Json> ReadIndexCopies() {
    std::optional<Copy> copy = ReadNewestCopy(SaveManager::allFileNameStr, false);
    return copy ? std::move(copy->index) : std::nullopt;
}

std::optional<Document> ReadDocument(const std::string& name) {
    std::optional<Copy> copy = ReadNewestCopy(name, true);
    return copy ? std::move(copy->document) : std::nullopt;
}

namespace {
// The document whose copy the key holds, or none when the key is no copy of one.
std::optional<std::string> DocumentOfKey(const std::string& key, int slots) {
    // The longest slot number first: with ten slots or more "A11" is slot 11 of "A".
    for (int s = slots - 1; s >= 0; --s) {
        const std::string slot = std::to_string(s);
        // The size test keeps at least one character for the name, so "0" alone is no copy. With
        // one slot, "A0" gives "A" and "A1" gives none.
        if (key.size() > slot.size() && key.ends_with(slot)) return key.substr(0, key.size() - slot.size());
    }
    return std::nullopt;
}
}  // namespace

std::vector<std::string> ReadIndex(bool& rebuilt) {
    rebuilt = false;
    NameList names;
    if (std::optional<Json> index = ReadIndexCopies())
        for (const auto& [name, value] : index->items())
            if (name != SaveManager::saveCountKey) names.Add(name);
    std::optional<std::vector<std::string>> keys = SaveManager::saveMethod->Keys();
    if (!keys) return names.Names();
    // A document the index does not list would be lost for good once the index is written again:
    // an index damaged or older than its documents is completed from what the back-end holds.
    const int slots = SaveManager::saveMethod->backupCount();
    std::vector<std::string> unlisted;
    for (const std::string& key : *keys) {
        std::optional<std::string> name = DocumentOfKey(key, slots);
        if (!name || *name == SaveManager::allFileNameStr || *name == SaveManager::saveCountKey) continue;
        if (names.Add(*name)) unlisted.push_back(*name);
    }
    if (unlisted.empty()) return names.Names();
    rebuilt = true;
    std::string shown;
    for (std::size_t i = 0; i < unlisted.size() && i < 10; ++i) shown += (i ? ", " : "") + unlisted[i];
    if (unlisted.size() > 10) shown += ", ...";
    engine::Log::Error(SaveManager::allFileNameStr + ": the index did not list " +
                       std::to_string(unlisted.size()) + " of the documents that the save holds (" + shown +
                       "); it was rebuilt with them");
    return names.Names();
}

// Takes over the members in their order and records in where_ the position of each key in
// members_. The argument must be an object, which ReadCopies ensures for what Init passes.
Document Document::FromJson(Json object) {
    Document doc;
    auto& members = object.get_ref<Json::object_t&>();
    doc.members_.reserve(members.size());
    doc.where_.reserve(members.size());
    for (auto& [key, value] : members) {
        doc.where_.emplace(key, doc.members_.size());
        doc.members_.push_back({key, std::move(value), std::nullopt});
    }
    return doc;
}

Document Document::FromSplit(const std::vector<engine::json::SplitMember>& members) {
    Document doc;
    doc.members_.reserve(members.size());
    for (const engine::json::SplitMember& m : members) {
        // A repeated key keeps its first place and takes the last value, as the parser does.
        Member& member = doc.Put(m.key);
        member.text = std::string(m.value);
        member.value.reset();
    }
    return doc;
}

// A member holds its value, its text or both. The value is parsed on the first read and then kept,
// so members that nobody reads are never parsed.
const Json& Document::ValueOf(Member& m) {
    // Text held here was checked when it was read, or written by this store, so it parses.
    if (!m.value) m.value = engine::json::Parse(*m.text);
    return *m.value;
}

// The keys are unique already, because where_ holds each once, so they are appended without a
// lookup.
Json Document::ToJson() {
    Json object = Json::object();
    auto& out = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    out.reserve(members_.size());
    for (Member& m : members_) out.emplace_back(m.key, ValueOf(m));
    return object;
}

// The pointer is good only until the document changes: adding a member may move the others, and
// setting this one replaces or drops its value.
const Json* Document::Find(const std::string& key) {
    auto it = where_.find(key);
    return it == where_.end() ? nullptr : &ValueOf(members_[it->second]);
}

// A new member comes back with neither value nor text, so the caller must fill one at once;
// ValueOf and Text rely on it.
Document::Member& Document::Put(const std::string& key) {
    auto [it, added] = where_.emplace(key, members_.size());
    if (!added) return members_[it->second];
    return members_.emplace_back(Member{key, std::nullopt, std::nullopt});
}

void Document::Set(const std::string& key, Json value) {
    Member& m = Put(key);
    m.value = std::move(value);
    // The old text has to go, or Text would write it in place of the new value.
    m.text.reset();
}

void Document::SetText(const std::string& key, std::string& text) {
    Member& m = Put(key);
    if (m.text)
        m.text->swap(text);
    else
        m.text = std::move(text);
    m.value.reset();
}

void Document::Text(std::string& out) {
    std::size_t size = 2;
    for (Member& m : members_) {
        if (!m.text) m.text = m.value->dump();
        size += m.key.size() + m.text->size() + 4;
    }
    out.clear();
    out.reserve(size);
    out += '{';
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        engine::json::AppendQuoted(out, members_[i].key);
        out += ':';
        out += *members_[i].text;
    }
    out += '}';
}

// set_ answers whether a name is there and names_ keeps the order of adding; the two must change
// together. False means the name was already listed.
bool NameList::Add(const std::string& name) {
    if (!set_.insert(name).second) return false;
    names_.push_back(name);
    return true;
}

// Removing an unknown name does nothing. The base of a reverse iterator points one past the
// element it stands for, hence the step back by one.
void NameList::Remove(const std::string& name) {
    if (set_.erase(name) == 0) return;
    // From the back: the one caller that is not a rare deletion undoes the name it just added.
    names_.erase(std::find(names_.rbegin(), names_.rend(), name).base() - 1);
}

void NameList::Clear() {
    names_.clear();
    set_.clear();
}

GroupScope::GroupScope() : group_(SaveManager::saveMethod->BeginGroup()) {
    // Only the outermost scope decides whether writes are put off. Without a back-end group
    // nothing is deferred, and writes go out at once.
    if (S().groupDepth++ == 0) S().deferring = group_ != nullptr;
}

GroupScope::~GroupScope() {
    // An inner scope leaves the noted writes in place for the outermost one.
    if (--S().groupDepth > 0) return;
    // Dropped or done: nothing put off outlives the outermost group.
    S().deferring = false;
    S().indexPending = false;
    S().pendingDocuments.Clear();
}

// Only the outermost scope turns the notes into writes, index first, and it does so before
// committing the back-end's group so that they belong to it. A second call does nothing.
void GroupScope::Commit() {
    if (committed_) return;
    if (S().groupDepth == 1 && S().deferring) {
        if (S().indexPending) WriteIndex();
        // A document noted earlier may have been deleted since; WriteDocument would throw on a
        // name that is not in memory.
        for (const std::string& name : S().pendingDocuments.Names())
            if (S().allFileMessage.contains(name)) WriteDocument(name);
        S().indexPending = false;
        S().pendingDocuments.Clear();
    }
    if (group_) group_->Commit();
    committed_ = true;
}

void NoteFailedWrite(const std::string& what, const std::exception& e) {
    ++S().failedWrites;
    engine::Log::Error(what + ": " + e.what());
}

// Writes the names as members with null values and the stamp last. Each name ends in a comma,
// which the stamp's member follows, so the text is valid JSON even with no names.
void WriteIndex() {
    std::string text = "{";
    try {
        for (const std::string& name : S().allFileName.Names()) {
            if (name == SaveManager::saveCountKey) continue;  // the stamp's member, never a document
            engine::json::AppendQuoted(text, name);
            text += ":null,";
        }
    } catch (const std::exception&) {
        engine::Log::Error(SaveManager::allFileNameStr + "文件保存数据错误");
        throw;
    }
    engine::json::AppendQuoted(text, SaveManager::saveCountKey);
    text += ':';
    engine::json::AppendInteger(text, NextCount());
    text += '}';
    int& slot = S().saveFileIndexDic[SaveManager::allFileNameStr];
    SaveManager::saveMethod->Save(SaveManager::allFileNameStr + std::to_string(slot), text);
    // Moved on only after Save returned: if it throws, the next try uses the same slot and spares
    // the other copies.
    slot = SaveManager::SetSaveIndexNext(slot);
}

void WriteDocument(const std::string& name) {
    Document& doc = S().allFileMessage.at(name);
    // Buffers kept from write to write: a write then copies its bytes once, into the back-end.
    static std::string stamp;
    static std::string text;
    stamp.clear();
    engine::json::AppendInteger(stamp, NextCount());
    doc.SetText(SaveManager::saveCountKey, stamp);
    try {
        doc.Text(text);
    } catch (const std::exception& e) {
        engine::Log::Error(name + "文件保存数据出错" + e.what());
        throw;
    }
    int& slot = S().saveFileIndexDic[name];
    SaveManager::saveMethod->Save(name + std::to_string(slot), text);
    slot = SaveManager::SetSaveIndexNext(slot);
}

}  // namespace savestate

using savestate::S;

void SaveManager::Init() {
    S().allFileName.Clear();
    S().allFileMessage.clear();
    S().saveFileIndexDic.clear();
    S().saveFileIndexDic[allFileNameStr] = 0;
    bool rebuilt = false;
    for (const std::string& name : savestate::ReadIndex(rebuilt)) S().allFileName.Add(name);
    for (const std::string& name : S().allFileName.Names()) {
        S().saveFileIndexDic[name] = 0;
        if (std::optional<savestate::Document> doc = savestate::ReadDocument(name))
            S().allFileMessage[name] = std::move(*doc);
    }
    // Written at once, so the next start finds it whole.
    if (rebuilt) {
        try {
            SaveAllFileName();
        } catch (const engine::IoError& e) {
            savestate::NoteFailedWrite(
                "cannot save \"" + allFileNameStr + "\"; it is rebuilt again at the next start", e);
        }
    }
}

// Reads the index afresh and leaves the loaded documents alone, though ReadCopies may still raise
// the stamp counter and set the index's next slot. An index completed here is not written back.
std::vector<std::string> SaveManager::LoadAllFileName() {
    bool rebuilt = false;
    return savestate::ReadIndex(rebuilt);
}

// A missing document, a missing key and a stored null all give null. The result is a copy, so
// changing it does not change the store.
Json SaveManager::Load(const std::string& file, const std::string& key) {
    auto it = S().allFileMessage.find(file);
    if (it == S().allFileMessage.end()) return nullptr;
    const Json* m = it->second.Find(key);
    return m ? *m : Json(nullptr);
}

// Returns false without calling the reader when the document or member is missing or null, so
// `out` then keeps what the caller put there.
bool SaveManager::LoadRecord(const std::string& file, const std::string& key, Reader read, void* out) {
    // Documents are always objects here: a copy that is not one is never loaded.
    auto it = S().allFileMessage.find(file);
    if (it == S().allFileMessage.end()) return false;
    const Json* m = it->second.Find(key);
    if (!m || m->is_null()) return false;
    std::vector<std::string> notes;
    auto damaged = [&](const std::string& what) {
        engine::Log::Error("存档损坏 " + file + "  " + key + "  " +
                           m->dump(-1, ' ', false, Json::error_handler_t::replace) + "  " + what);
    };
    try {
        read(*m, out, notes);
    } catch (const engine::json::RecordError& e) {
        damaged(e.what());
        return false;
    }
    // Notes are damage that did not stop the reader: they are logged in one line, and the record
    // still counts as loaded.
    if (!notes.empty()) {
        std::string what = notes[0];
        for (std::size_t i = 1; i < notes.size(); ++i) what += "; " + notes[i];
        damaged(what);
    }
    return true;
}

bool SaveManager::SaveRecord(const std::string& file, const std::string& key, Writer write,
                             const void* object) {
    // The record goes straight to text; it becomes a JSON value only when something reads it. The
    // buffer is kept: the store hands back the member's old text, whose room the next record reuses.
    static std::string text;
    text.clear();
    if (write)
        write(text, object);
    else
        text = "null";
    return SaveValue(file, key, nullptr, &text);
}

SaveManager::SaveValue_Class::SaveValue_Class(std::string file_, std::string key_, Json value_)
    : file(std::move(file_)), key(std::move(key_)), value(std::make_unique<Json>(std::move(value_))) {
    // The store takes a value of its own: the request keeps the one it was given.
    Json stored = *value;
    SaveValue(file, key, &stored, nullptr);
}

SaveManager::SaveValue_Class::~SaveValue_Class() = default;

bool SaveManager::SaveValue_Sync(const std::string& file, const std::string& key, Json value) {
    return SaveValue(file, key, &value, nullptr);
}

// Saves on the calling thread, as SaveValue_Sync does, but holds obj_Lock so that calls of this
// method run one after another.
bool SaveManager::SaveValue_Async(const std::string& file, const std::string& key, Json value) {
    std::lock_guard<std::mutex> hold(obj_Lock);
    return SaveValue(file, key, &value, nullptr);
}

bool SaveManager::Save(const std::string& file, const std::string& key, Json value) {
    return SaveValue(file, key, &value, nullptr);
}

// Takes either a value or a text, the other being null, and moves from it. On false, a document
// that was already in memory keeps the new value there, and its next save writes it.
bool SaveManager::SaveValue(const std::string& file, const std::string& key, Json* value, std::string* text) {
    // Read before StoreValue opens a scope of its own, so it tells whether the caller is inside a
    // group.
    const bool outermost = S().groupDepth == 0;
    try {
        StoreValue(file, key, value, text);
        return true;
    } catch (const engine::IoError& e) {
        // Inside a caller's group the failure must go on to that caller; swallowed here, it would
        // let the group commit without this write.
        if (!outermost) throw;
        savestate::NoteFailedWrite(
            "cannot save \"" + file + "\"; the change stays unsaved until its next save", e);
        return false;
    }
}

void SaveManager::StoreValue(const std::string& file, const std::string& key, Json* value,
                             std::string* text) {
    auto put = [&](savestate::Document& doc) {
        if (value)
            doc.Set(key, std::move(*value));
        else
            doc.SetText(key, *text);
    };
    auto it = S().allFileMessage.find(file);
    if (it != S().allFileMessage.end()) {
        put(it->second);
        SaveFile(file);
        return;
    }
    // The index and the new document land together, so a crash between them never leaves a listed
    // document without a copy.
    savestate::GroupScope group;
    put(S().allFileMessage[file]);
    const bool added = S().allFileName.Add(file);
    try {
        SaveAllFileName();
        S().saveFileIndexDic[file] = 0;
        SaveFile(file);
        group.Commit();
    } catch (...) {
        // The group rolled the index back; memory must not list what the back-end does not hold.
        S().allFileMessage.erase(file);
        S().pendingDocuments.Remove(file);
        if (added) S().allFileName.Remove(file);
        throw;
    }
}

void SaveManager::SaveAllFileName() {
    if (S().deferring)
        S().indexPending = true;
    else
        savestate::WriteIndex();
}

// Inside a deferring group a document is noted once however often it changes: twenty members saved
// in a row lead to one write with their last values.
void SaveManager::SaveFile(const std::string& fileName) {
    if (S().deferring)
        S().pendingDocuments.Add(fileName);
    else
        savestate::WriteDocument(fileName);
}

bool SaveManager::SaveTogether(const std::function<void()>& writes) {
    try {
        savestate::GroupScope group;
        writes();
        group.Commit();
        return true;
    } catch (const engine::IoError& e) {
        savestate::NoteFailedWrite("cannot save changes that belong together; none of them is saved", e);
        return false;
    }
}

// Memory forgets the document first. If the back-end then fails, the document stays gone for this
// run, but the next Init finds its copies again.
void SaveManager::DeleteFile(const std::string& path) {
    auto it = S().allFileMessage.find(path);
    if (it == S().allFileMessage.end()) {
        engine::Log::Info("存档中没有" + path + "文件");
        return;
    }
    S().allFileMessage.erase(it);
    S().allFileName.Remove(path);
    S().saveFileIndexDic.erase(path);
    try {
        // The index and the deletion land together: a copy left unlisted would come back as a document.
        savestate::GroupScope group;
        SaveAllFileName();
        saveMethod->Delete(path);
        group.Commit();
    } catch (const engine::IoError& e) {
        savestate::NoteFailedWrite("cannot delete \"" + path + "\"; it comes back at the next start", e);
    }
}

// The list of names may be longer than the map, since a listed document without a readable copy
// has no contents to give.
std::pair<std::vector<std::string>, std::map<std::string, Json>> SaveManager::ExportAll() {
    std::map<std::string, Json> docs;
    for (const std::string& name : S().allFileName.Names()) {
        auto it = S().allFileMessage.find(name);
        if (it != S().allFileMessage.end()) docs.emplace(name, it->second.ToJson());
    }
    return {S().allFileName.Names(), std::move(docs)};
}

// With three slots the order is 0, 1, 2, 0; with one slot it stays at 0.
int SaveManager::SetSaveIndexNext(int index) {
    return index + 1 < saveMethod->backupCount() ? index + 1 : 0;
}

std::int64_t SaveManager::SaveCount() {
    return S().saveCount;
}

std::uint64_t SaveManager::FailedWrites() {
    return S().failedWrites;
}

// Drops the loaded documents, the stamp counter and the count of failed writes without writing or
// erasing anything in the back-end. Init has to run again before loads find data.
void SaveManager::Reset() {
    S() = savestate::State{};
    saveMethod = std::make_shared<KeyValueSaveMethod>();
    usingOldFile = nullptr;
    dataCrash = nullptr;
}

}  // namespace game
