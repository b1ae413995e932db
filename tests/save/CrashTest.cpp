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

}  // namespace
