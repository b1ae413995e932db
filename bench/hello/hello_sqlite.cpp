// The start-up bench's floors: a program that opens an SQLite database, reads one row and prints it;
// built as hello_libraries, the same program also loads the shared libraries the game loads (the C++
// runtime, fmt, Recast and Detour), touching each once, which shows what loading them costs alone.
// Usage: hello_sqlite DATABASE

#include <sqlite3.h>

#include <cstdio>

#ifdef HELLO_WITH_GAME_LIBRARIES
#include <fmt/format.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>

#include <string>
#endif

int main(int argc, char** argv) {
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
