// A child process saves documents in a loop and is killed with SIGKILL at random moments; after each
// kill the store must open, list only documents that load, and hold whole values that never go back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/io/JsonRecord.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "tests/save/SaveFixture.h"

using namespace game;
using engine::LogLevel;

namespace crashprobe {
struct Stamp {
    std::int64_t n = -1;
    std::string payload;
};
DAYNIGHT_JSON_RECORD_DECLARE(Stamp);
DAYNIGHT_JSON_RECORD(Stamp, n, payload)
}  // namespace crashprobe

namespace {

constexpr int kDocuments = 5;

// A value whose every part depends on n, so a mix of two writes shows.
std::string PayloadOf(std::int64_t n) {
    std::string s;
    for (int i = 0; i < 300; ++i) s += std::to_string(n * 31 + i) + ",";
    return s;
}

[[noreturn]] void SaveForever() {
    SaveManager::Reset();
    SaveManager::Init();
    for (std::int64_t n = SaveManager::SaveCount();; ++n) {
        crashprobe::Stamp s{n, PayloadOf(n)};
        SaveManager::SaveObject("Doc" + std::to_string(n % kDocuments), "stamp", s);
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

[[noreturn]] void ImportForever(std::int64_t from) {
    engine::Application::SetPlaying(true);
    SaveManager::Reset();
    for (std::int64_t g = from;; ++g) SaveManager::ImportData(Generation(g));
}

class CrashTest : public savetest::SaveTest {};

TEST_F(CrashTest, KilledWriterNeverLeavesAHalfWrittenDocument) {
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> delayUs(2000, 20000);
    std::vector<std::int64_t> lastSeen(kDocuments, -1);
    std::size_t listed = 0;
    int sawProgress = 0;
    for (int kill = 0; kill < 60; ++kill) {
        engine::SaveStore::Reset();  // no open database may cross the fork
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

        SaveManager::Reset();
        log.Clear();
        SaveManager::Init();
        ASSERT_TRUE(log.Texts(LogLevel::Error).empty()) << "after kill " << kill << ": " << log.Texts(LogLevel::Error)[0];
        const std::vector<std::string> names = SaveManager::ExportAll().first;
        ASSERT_GE(names.size(), listed) << "a listed document vanished";
        listed = names.size();
        for (const std::string& name : names) {
            auto s = SaveManager::LoadObject<crashprobe::Stamp>(name, "stamp");
            ASSERT_TRUE(s) << name << " is listed but does not load, after kill " << kill;
            ASSERT_EQ(s->payload, PayloadOf(s->n)) << name;
            const int d = static_cast<int>(s->n % kDocuments);
            ASSERT_EQ(name, "Doc" + std::to_string(d));
            ASSERT_GE(s->n, lastSeen[d]) << name << " went back to an older value";
            if (s->n > lastSeen[d]) ++sawProgress;
            lastSeen[d] = s->n;
        }
    }
    EXPECT_EQ(listed, static_cast<std::size_t>(kDocuments));
    EXPECT_GT(sawProgress, 20) << "the child hardly wrote anything before being killed";
}

TEST_F(CrashTest, KilledImportLeavesOneWholeSaveNeverAMix) {
    engine::Application::SetPlaying(true);
    SaveManager::Init();
    ASSERT_TRUE(SaveManager::ImportData(Generation(0)));
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> delayUs(3000, 20000);
    std::int64_t last = 0;
    for (int kill = 0; kill < 30; ++kill) {
        engine::SaveStore::Reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ImportForever(last + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        SaveManager::Reset();
        log.Clear();
        SaveManager::Init();
        ASSERT_TRUE(log.Texts(LogLevel::Error).empty()) << "after kill " << kill << ": " << log.Texts(LogLevel::Error)[0];
        const std::vector<std::string> names = SaveManager::ExportAll().first;
        ASSERT_EQ(names.size(), static_cast<std::size_t>(kDocuments)) << "after kill " << kill;
        std::int64_t generation = -1;
        for (const std::string& name : names) {
            auto s = SaveManager::LoadObject<crashprobe::Stamp>(name, "stamp");
            ASSERT_TRUE(s) << name;
            ASSERT_EQ(s->payload, PayloadOf(s->n));
            if (generation < 0) generation = s->n;
            ASSERT_EQ(s->n, generation) << "documents of two imports mixed, after kill " << kill;
        }
        ASSERT_GE(generation, last);
        last = generation;
    }
    EXPECT_GT(last, 0) << "no import completed before a kill";
}

}  // namespace
