// A child process saves in a loop, reporting each finished write through a pipe, and is killed with
// SIGKILL once it has reported a random number of them, so the kill lands somewhere in the writes
// that follow. After each kill the store must open, list only documents that load, and hold whole
// values that never go back and never lose a write that the child saw finish.
#include <gtest/gtest.h>

#include <random>

#include "engine/io/JsonRecord.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "tests/save/SaveFixture.h"
#include "tests/support/ChildProcess.h"

using namespace game;
using engine::LogLevel;

namespace crashprobe {
// The payload can be computed again from `n`, so a loaded stamp proves by itself whether it is
// whole.
struct Stamp {
    std::int64_t n = -1;
    std::string payload;
};
DAYNIGHT_JSON_RECORD_DECLARE(Stamp);
DAYNIGHT_JSON_RECORD(Stamp, n, payload)
}  // namespace crashprobe

namespace {

using Child = testsupport::ChildProcess;

// Write `n` goes to document `n % kDocuments`, so write 7 lands in `Doc2`. The parent uses the
// same rule to tell which document a report belongs to.
constexpr int kDocuments = 5;

// A value whose every part depends on n, so a mix of two writes shows.
std::string PayloadOf(std::int64_t n) {
    // For n = 1 the text runs from 31 to 330, for n = 2 from 62 to 361, so the numbers differ at
    // every position.
    std::string s;
    for (int i = 0; i < 300; ++i) s += std::to_string(n * 31 + i) + ",";
    return s;
}

void Report(int fd, std::int64_t n) {
    Child::Report(fd, n);
}

// Each save raises the save counter by at least one. Starting `n` at the stored counter therefore
// puts a new child above every `n` that earlier children stored, and "never goes back" can be
// checked across kills. The report follows the return of the save, so a reported write counts as
// finished.
[[noreturn]] void SaveForever(int report) {
    SaveManager::Reset();
    SaveManager::Init();
    for (std::int64_t n = SaveManager::SaveCount();; ++n) {
        crashprobe::Stamp s{n, PayloadOf(n)};
        SaveManager::SaveObject("Doc" + std::to_string(n % kDocuments), "stamp", s);
        Report(report, n);
    }
}

// A whole save in which every document holds generation `g`.
Json Generation(std::int64_t g) {
    Json data = Json::object();
    for (int d = 0; d < kDocuments; ++d) {
        Json stamp;
        engine::json::Write(stamp, crashprobe::Stamp{g, PayloadOf(g)});
        data["Doc" + std::to_string(d)]["stamp"] = stamp;
    }
    return data;
}

// Playing mode keeps the wipe inside an import to the back-end in use. A generation is reported
// only after `ImportData` has returned true.
[[noreturn]] void ImportForever(int report, std::int64_t from) {
    engine::Application::SetPlaying(true);
    SaveManager::Reset();
    for (std::int64_t g = from;; ++g)
        if (SaveManager::ImportData(Generation(g))) Report(report, g);
}

class CrashTest : public savetest::SaveTest {};

TEST_F(CrashTest, KilledWriterNeverLosesAFinishedWriteNorLeavesAHalfWrittenOne) {
    // The fixed seed repeats the report counts, but the exact moment of each kill still varies
    // with timing.
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 25);
    // What the parent has loaded and what the child has reported are tracked apart, because a
    // write can reach the store just before the kill without being reported.
    std::vector<std::int64_t> lastSeen(kDocuments, -1);
    std::vector<std::int64_t> finished(kDocuments, -1);  // the newest write the child saw return
    std::size_t listed = 0;
    for (int kill = 0; kill < 60; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child([](int report) { SaveForever(report); });
        ASSERT_TRUE(child.Started());
        auto note = [&](std::int64_t n) { finished[n % kDocuments] = std::max(finished[n % kDocuments], n); };
        for (int r = reportsBeforeKill(rng); r > 0; --r) {
            std::int64_t n;
            ASSERT_TRUE(child.Next(n)) << "the child stopped reporting";
            note(n);
        }
        // Reports that arrive after the last `Next` are finished writes as well, so `Kill` gets
        // `note` to count them.
        ASSERT_TRUE(child.Kill(note)) << "the child ended on its own";

        // Drops what the parent holds in memory, so that the checks see what the child left in
        // storage.
        SaveManager::Reset();
        log.Clear();
        SaveManager::Init();
        ASSERT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
        const std::vector<std::string> names = SaveManager::ExportAll().first;
        ASSERT_GE(names.size(), listed) << "a listed document vanished";
        listed = names.size();
        for (const std::string& name : names) {
            auto s = SaveManager::LoadObject<crashprobe::Stamp>(name, "stamp");
            ASSERT_TRUE(s) << name << " is listed but does not load";
            ASSERT_EQ(s->payload, PayloadOf(s->n)) << name;
            const auto d = static_cast<std::size_t>(s->n % kDocuments);
            ASSERT_EQ(name, "Doc" + std::to_string(d));
            ASSERT_GE(s->n, lastSeen[d]) << name << " went back to an older value";
            ASSERT_GE(s->n, finished[d]) << name << " lost a write that had returned";
            lastSeen[d] = s->n;
        }
        // The loop above visits listed names only. This one catches a document whose write was
        // reported but whose name is missing; one that was never written passes with -1 on both
        // sides.
        for (std::size_t d = 0; d < kDocuments; ++d) {
            ASSERT_GE(lastSeen[d], finished[d]) << "Doc" << d << " is not listed";
        }
    }
    EXPECT_EQ(listed, static_cast<std::size_t>(kDocuments));
}

TEST_F(CrashTest, KilledImportLeavesOneWholeSaveNeverAMix) {
    engine::Application::SetPlaying(true);
    SaveManager::Init();
    // A complete save exists before the first kill, so even a child killed early in its first
    // import must leave five documents.
    ASSERT_TRUE(SaveManager::ImportData(Generation(0)));
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 3);
    std::int64_t last = 0;
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::int64_t finished = last;
        // Going on from `last + 1` gives each import a generation that no stored save has yet.
        Child child([last](int report) { ImportForever(report, last + 1); });
        ASSERT_TRUE(child.Started());
        for (int r = reportsBeforeKill(rng); r > 0; --r) {
            std::int64_t g;
            ASSERT_TRUE(child.Next(g)) << "the child stopped reporting";
            finished = g;
        }
        // Generations are reported in rising order, so the last report is the newest and no
        // maximum is needed.
        ASSERT_TRUE(child.Kill([&](std::int64_t g) { finished = g; })) << "the child ended on its own";

        SaveManager::Reset();
        log.Clear();
        SaveManager::Init();
        ASSERT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
        const std::vector<std::string> names = SaveManager::ExportAll().first;
        ASSERT_EQ(names.size(), static_cast<std::size_t>(kDocuments));
        std::int64_t generation = -1;
        for (const std::string& name : names) {
            auto s = SaveManager::LoadObject<crashprobe::Stamp>(name, "stamp");
            ASSERT_TRUE(s) << name;
            ASSERT_EQ(s->payload, PayloadOf(s->n));
            // The first document sets the generation that all the others must share.
            if (generation < 0) generation = s->n;
            ASSERT_EQ(s->n, generation) << "documents of two imports mixed";
        }
        // The stored generation may be above the reported one, when the kill came after the import
        // landed but before its report.
        ASSERT_GE(generation, finished) << "an import that had returned was lost";
        last = generation;
    }
    // A round waits for at least one report and starts above `last`, so 30 rounds raise it from 0
    // to 30 or more.
    EXPECT_GE(last, 30) << "each round finishes at least one import";
}

}  // namespace
