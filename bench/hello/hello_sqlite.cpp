// The start-up bench's floor: a program that opens an SQLite database, reads one row and prints it.
// Usage: hello_sqlite DATABASE

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* row = nullptr;
    int code = 1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM hello LIMIT 1", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW) {
        std::printf("%s\n", reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        code = 0;
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return code;
}
