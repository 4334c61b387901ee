// Moving a damaged store file out of the way without ever replacing another file.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace platform::store_files {

// The system calls a move makes, so that tests can stand in for a filesystem that lacks one.
// Each returns 0, or -1 with errno set.
struct FileCalls {
    int (*renameNoReplace)(const char* from, const char* to);  // renameat2 RENAME_NOREPLACE
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
const FileCalls& SystemCalls();

// The files SQLite keeps beside a database: its write-ahead log, rollback journal and index.
inline constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-journal", "-shm"};

enum class MoveResult { Moved, Taken, Failed };

// Renames from to to, never replacing what is at to (Taken then). Where the filesystem cannot
// rename without replacing, a hard link and an unlink do the same; where it can do neither,
// the move fails rather than check first and rename, which could replace a file made between.
MoveResult RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string& error, const FileCalls& calls = SystemCalls());

// Moves file and then its side files to the first free "<file>.corrupt[.N]" name. On failure
// error says what happened; aside names where the file went when only a side file stayed.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error,
               const FileCalls& calls = SystemCalls());

// A side file lying beside file while file itself is missing (a move aside that stopped
// halfway, or a file deleted by hand): a new store there would take the old log or journal in.
// Empty when there is none.
std::filesystem::path OrphanSideFile(const std::filesystem::path& file);

}  // namespace platform::store_files
