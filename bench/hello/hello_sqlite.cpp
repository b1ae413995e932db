// The start-up bench's floors: a program that opens an SQLite database, reads one row and prints it;
// built as hello_libraries, the same program also loads the shared libraries the game loads (the C++
// runtime, fmt, Recast and Detour), touching each once, which shows what loading them costs alone; and
// given "write", that one first saves a changed value as the game's save store does (a write-ahead log,
// synchronous=NORMAL, the log checkpointed and removed at close): the cost of any start that saves.
// Usage: hello_sqlite DATABASE | hello_libraries DATABASE [write]

#include <sqlite3.h>

#include <cstdio>

#ifdef HELLO_WITH_GAME_LIBRARIES
#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>

#include <string>
#endif

int main(int argc, char** argv) {
#ifdef HELLO_WITH_GAME_LIBRARIES
    if (argc == 3 && std::string(argv[2]) == "write") {
        sqlite3* db = nullptr;
        const bool wrote = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                           sqlite3_exec(db,
                                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                        "CREATE TABLE IF NOT EXISTS saved (key INTEGER PRIMARY KEY, value);"
                                        "INSERT OR REPLACE INTO saved VALUES (1, random())",
                                        nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!wrote) return 1;
        --argc;
    }
#endif
    if (argc != 2) return 2;
#ifdef HELLO_WITH_GAME_LIBRARIES
    rcFreeHeightField(rcAllocHeightfield());
    dtFreeNavMesh(dtAllocNavMesh());
    const std::string query = fmt::format("SELECT value FROM {} LIMIT 1", "hello");
    const char* sql = query.c_str();
#else
    const char* sql = "SELECT value FROM hello LIMIT 1";
#endif
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* row = nullptr;
    int code = 1;
    if (sqlite3_prepare_v2(db, sql, -1, &row, nullptr) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW) {
        std::printf("%s\n", reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        code = 0;
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return code;
}
