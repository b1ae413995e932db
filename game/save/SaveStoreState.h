#pragma once
// The save store's process-wide state, shared by its source files. Not for use outside game/save.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/io/JsonSplit.h"
#include "game/save/SaveManager.h"

namespace game::savestate {

// A document in memory: its members in order, each held as a JSON value, as its JSON text, or both
// (a record saved through SaveObject is held as text until something reads it as a value).
class Document {
public:
    struct Member {
        std::string key;
        std::optional<Json> value;
        std::optional<std::string> text;
    };

    static Document FromJson(Json object);
    // Members held as the texts given, each parsed when it is first read.
    static Document FromSplit(const std::vector<engine::json::SplitMember>& members);
    Json ToJson();
    // The member's value, or none.
    const Json* Find(const std::string& key);
    void Set(const std::string& key, Json value);
    // Takes the text, and leaves the member's former text (or nothing) in `text`.
    void SetText(const std::string& key, std::string& text);
    // The whole document as JSON text, into `out`; throws when a value cannot be written.
    void Text(std::string& out);

private:
    Member& Put(const std::string& key);
    static const Json& ValueOf(Member& m);
    std::vector<Member> members_;
    std::unordered_map<std::string, std::size_t> where_;  // member places by key
};

// Names in the order learnt, each once, with a set beside the list so that no lookup walks it.
class NameList {
public:
    const std::vector<std::string>& Names() const { return names_; }
    bool Contains(const std::string& name) const { return set_.contains(name); }
    // False when the name was listed already.
    bool Add(const std::string& name);
    void Remove(const std::string& name);
    void Clear();

private:
    std::vector<std::string> names_;
    std::unordered_set<std::string> set_;
};

struct State {
    NameList allFileName;                                      // every known document, in the order learnt
    std::unordered_map<std::string, Document> allFileMessage;  // documents in memory by name
    std::unordered_map<std::string, int> saveFileIndexDic;     // the slot the next write of a name goes to
    std::int64_t saveCount = 0;                                // shared by all documents and the index
    std::uint64_t failedWrites = 0;

    // Inside a transaction of the back-end the index and the changed documents are written once, at
    // its commit, however often they change before it: an import stays linear in its size.
    int groupDepth = 0;
    bool deferring = false;  // the outermost group is a real transaction
    bool indexPending = false;
    NameList pendingDocuments;
};
State& S();

std::int64_t NextCount();
// The newest readable copy of the index, and of a document.
std::optional<Json> ReadIndexCopies();
std::optional<Document> ReadDocument(const std::string& name);
// The names that the index lists, in its order, followed by those of documents the back-end holds
// that it does not list (logged; `rebuilt` tells whether there were any).
std::vector<std::string> ReadIndex(bool& rebuilt);
// Logs a write that the back-end could not take (`what` it was for, then the cause), and counts it.
void NoteFailedWrite(const std::string& what, const std::exception& e);
// Write the index / a document now, whatever group is open.
void WriteIndex();
void WriteDocument(const std::string& name);

// A group of the current back-end's writes for the life of the scope; dropped without Commit, it
// rolls them back. The outermost Commit first writes what was put off (index first, then the
// documents in the order they changed); a failure there throws and the group is not committed.
class GroupScope {
public:
    GroupScope();
    ~GroupScope();
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;
    void Commit();

private:
    std::unique_ptr<ISave::Group> group_;
    bool committed_ = false;
};

}  // namespace game::savestate
