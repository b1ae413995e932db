#pragma once
// A disk that fails on demand, for the SQLite files opened while it lives: made the default VFS, it
// opens files through the real one and then fails every write as full or every read, or opens them
// for reading only, as a full disk, a failing disk or a write-protected file does. Files still open when it
// goes write as usual again. One at a time.

#include <sqlite3.h>

#include <map>

namespace testsupport {

class FaultyDisk {
public:
    FaultyDisk() {
        sqlite3_vfs_register(&Shim(), 1);
        Current() = this;
    }
    ~FaultyDisk() {
        Current() = nullptr;
        sqlite3_vfs_register(Real(), 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    bool full = false;        // every write fails with SQLITE_FULL
    bool unreadable = false;  // every read fails with SQLITE_IOERR_READ
    bool readOnly = false;    // files opened from now on are opened for reading only

private:
    // Both live for the process: a store opened through the disk may outlive it.
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        return real;
    }
    static sqlite3_vfs& Shim() {
        static sqlite3_vfs shim = [] {
            sqlite3_vfs v = *Real();
            v.zName = "faulty-disk";
            v.xOpen = &Open;
            return v;
        }();
        return shim;
    }
    static FaultyDisk*& Current() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if (Current() && Current()->readOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        const int rc = Real()->xOpen(Real(), name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        // The real file stays as it is; only its table of methods is swapped for one whose writes
        // ask this disk first.
        auto [it, added] = Methods().try_emplace(file->pMethods, *file->pMethods);
        if (added) {
            Reals()[&it->second] = *file->pMethods;
            it->second.xWrite = &Write;
            it->second.xRead = &Read;
        }
        file->pMethods = &it->second;
        return rc;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (Current() && Current()->full) return SQLITE_FULL;
        return Reals().at(file->pMethods).xWrite(file, data, amount, offset);
    }
    static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        if (Current() && Current()->unreadable) return SQLITE_IOERR_READ;
        return Reals().at(file->pMethods).xRead(file, data, amount, offset);
    }

    // Kept for the process: files opened through a disk may outlive it.
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods>& Methods() {
        static std::map<const sqlite3_io_methods*, sqlite3_io_methods> tables;  // ours, by the real table
        return tables;
    }
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods>& Reals() {
        static std::map<const sqlite3_io_methods*, sqlite3_io_methods> reals;  // the real table, by ours
        return reals;
    }
};

}  // namespace testsupport
