/*
 * Moves a damaged store file and the SQLite files beside it to a free name. MoveAside picks the
 * name and calls RenameNoReplace for the main file, then for each side file; OrphanSideFile
 * detects what remains when that sequence stops after the main file. The calls that change the
 * disk go through a FileCalls table, and their failures come back as a result with an error text.
 */
#include "platform/storage/StoreFiles.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace platform::store_files {
namespace fs = std::filesystem;

namespace {

int SystemRenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Does not follow symlinks, so a dangling link counts as a taken name, just as it does for the
// rename.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Appends to the name itself, where operator/ would add a path component: prefs.db and -wal give
// prefs.db-wal.
fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

}  // namespace

const FileCalls& SystemCalls() {
    static const FileCalls calls{&SystemRenameNoReplace, &::link, &::unlink};
    return calls;
}

MoveResult RenameNoReplace(const fs::path& from, const fs::path& to, std::string& error,
                           const FileCalls& calls) {
    if (calls.renameNoReplace(from.c_str(), to.c_str()) == 0) return MoveResult::Moved;
    int e = errno;
    if (e == EEXIST) return MoveResult::Taken;
    // Only an unsupported flag or a missing system call leads to the link fallback; another error
    // ends the move here.
    if (e != EINVAL && e != ENOSYS) {
        error = std::strerror(e);
        return MoveResult::Failed;
    }
    // The filesystem lacks the flag: a hard link fails on an existing name just the same.
    if (calls.link(from.c_str(), to.c_str()) != 0) {
        e = errno;
        if (e == EEXIST) return MoveResult::Taken;
        error = std::strerror(e);
        if (e == EPERM || e == ENOTSUP || e == EOPNOTSUPP)
            error = "the filesystem can neither rename without replacing nor link (" + error + ")";
        return MoveResult::Failed;
    }
    if (calls.unlink(from.c_str()) != 0) {
        // Both names now lead to the same bytes: nothing is lost, but the old name stays.
        e = errno;
        error = "linked it to " + to.string() + " but could not remove the old name (" +
                std::strerror(e) + ")";
        return MoveResult::Failed;
    }
    return MoveResult::Moved;
}

bool MoveAside(const fs::path& file, fs::path& aside, std::string& error, const FileCalls& calls) {
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate =
            WithSuffix(file, n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n));
        // A name is free only if its side names are too: with x.db.corrupt-wal present, x.db goes
        // to x.db.corrupt.1.
        bool taken = Exists(candidate);
        for (const char* side : kSideFiles) taken = taken || Exists(WithSuffix(candidate, side));
        if (taken) continue;
        std::string why;
        const MoveResult main = RenameNoReplace(file, candidate, why, calls);
        // Another file got the name after the check above, so the next number is tried.
        if (main == MoveResult::Taken) continue;
        if (main == MoveResult::Failed) {
            error = "could not move it aside: " + why;
            return false;
        }
        // Set before the side files move, so a failure below still tells the caller where the main
        // file went.
        aside = candidate;
        // A log or journal left beside a new file would be replayed into it.
        for (const char* side : kSideFiles) {
            const fs::path from = WithSuffix(file, side);
            if (!Exists(from)) continue;
            const fs::path to = WithSuffix(candidate, side);
            const MoveResult r = RenameNoReplace(from, to, why, calls);
            // Nothing is moved back on failure: the main file and the side files already moved
            // keep their new names.
            if (r != MoveResult::Moved) {
                error = "moved it to " + candidate.string() + " but could not move " +
                        from.string() + " beside it: " +
                        (r == MoveResult::Taken ? std::string("the name is taken") : why);
                return false;
            }
        }
        return true;
    }
    error = "could not move it aside: no free name";
    return false;
}

fs::path OrphanSideFile(const fs::path& file) {
    if (Exists(file)) return {};
    for (const char* side : kSideFiles)
        if (fs::path p = WithSuffix(file, side); Exists(p)) return p;
    return {};
}

}  // namespace platform::store_files
