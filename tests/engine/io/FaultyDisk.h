#pragma once
// A disk that fails on demand, for the SQLite files opened while it lives: made the default VFS, it
// opens files through the real one and then reports the disk full on every write, or opens them
// for reading only, as a full disk or a write-protected file does. Files still open when it goes
// write as usual again.

#include <sqlite3.h>

#include <map>

namespace testsupport {

class FaultyDisk {
public:
    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "faulty-disk";
        shim_.pAppData = this;
        shim_.xOpen = &Open;
        sqlite3_vfs_register(&shim_, 1);
        Current() = this;
    }
    ~FaultyDisk() {
        if (Current() == this) Current() = nullptr;
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    bool full = false;      // every write fails with SQLITE_FULL
    bool readOnly = false;  // files opened from now on are opened for reading only

private:
    static FaultyDisk& Of(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk*>(vfs->pAppData); }
    static FaultyDisk*& Current() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyDisk& disk = Of(vfs);
        if (disk.readOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        const int rc = disk.real_->xOpen(disk.real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        // The real file stays as it is; only its table of methods is swapped for one whose writes
        // ask this disk first.
        auto [it, added] = Methods().try_emplace(file->pMethods, *file->pMethods);
        if (added) {
            Writes()[&it->second] = file->pMethods->xWrite;
            it->second.xWrite = &Write;
        }
        file->pMethods = &it->second;
        return rc;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (Current() && Current()->full) return SQLITE_FULL;
        return Writes().at(file->pMethods)(file, data, amount, offset);
    }

    // Kept for the process: files opened through a disk may outlive it.
    using WriteFn = int (*)(sqlite3_file*, const void*, int, sqlite3_int64);
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods>& Methods() {
        static std::map<const sqlite3_io_methods*, sqlite3_io_methods> tables;  // by the real table
        return tables;
    }
    static std::map<const sqlite3_io_methods*, WriteFn>& Writes() {
        static std::map<const sqlite3_io_methods*, WriteFn> writes;  // the real write, by our table
        return writes;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
};

}  // namespace testsupport
