// Kills the process with SIGKILL as it begins a chosen write transaction on any SQLite store: the
// default file system layer wrapped so that each writer's lock counts. For the commit-boundary
// tests, run in a forked child whose store the parent reads afterwards.
#pragma once

#include <sqlite3.h>

#include <csignal>

namespace commit_kill {

struct Counter {
    int killAt = 0;  // 0: never
    int begun = 0;   // write transactions begun since Arm
};

inline Counter& counter() {
    static Counter c;
    return c;
}

// A writer takes the log's write lock (WAL), or a reserved lock on the file (rollback journal).
inline void BeginWrite() {
    Counter& c = counter();
    if (c.killAt > 0 && ++c.begun == c.killAt) std::raise(SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_io_methods methods;  // the real file's, each passed through
    sqlite3_file* real;
};

inline sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline sqlite3_vfs*& RealVfs() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
}

inline sqlite3_io_methods PassThrough(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    m.xLock = [](sqlite3_file* f, int level) {
        if (level == SQLITE_LOCK_RESERVED) BeginWrite();
        return Real(f)->pMethods->xLock(Real(f), level);
    };
    m.xUnlock = [](sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    if (version >= 2) {
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            // Slot 0 of the log's index is its write lock.
            if (offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
                BeginWrite();
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int del) {
            return Real(f)->pMethods->xShmUnmap(Real(f), del);
        };
    }
    if (version >= 3) {
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
    }
    return m;
}

// Wraps the default layer and makes the wrapper the default for every store opened from now on.
// Once per process; in the child only, so the parent's stores are untouched.
inline bool Install() {
    static sqlite3_vfs vfs;
    if (RealVfs()) return true;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real) return false;
    RealVfs() = real;
    vfs = *real;
    vfs.pNext = nullptr;
    vfs.zName = "commit-kill";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = RealVfs()->xOpen(RealVfs(), name, file->real, flags, outFlags);
        // SQLite closes a file whose open failed only when it has methods.
        if (!file->real->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        file->methods = PassThrough(file->real->pMethods->iVersion);
        file->base.pMethods = &file->methods;
        return rc;
    };
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

// From now on, the `killAt`-th write transaction begun kills the process as it begins.
inline void Arm(int killAt) {
    counter() = Counter{killAt, 0};
}

}  // namespace commit_kill
