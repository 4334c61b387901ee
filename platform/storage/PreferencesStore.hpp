// One key-value store of ints, floats and strings, kept in an SQLite file.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Reads come from an in-memory copy of every value (loaded at open), so they see writes that are
// not committed yet. Writes are queued and committed in one transaction by EndFrame or Save.
// A committed write survives the process being killed at any moment. Main thread only.
class PreferencesStore {
  public:
    enum class Durability {
        ProcessKill,  // committed writes survive a crash or kill of the process (default)
        PowerLoss,    // ... and a power cut too; every commit waits for the disk
    };

    // A store with no file: values live in memory only; Save and EndFrame just apply them.
    PreferencesStore();
    // Opens (creating folders and file as needed) the database at file. A file that cannot be
    // read or is corrupt is logged, moved aside under a new name and replaced by an empty one.
    // One that reads but takes no writes (its folder, the file or its header refuse them) is
    // logged and left as it is: its values are loaded and changes stay in memory.
    explicit PreferencesStore(std::filesystem::path file,
                              Durability durability = Durability::ProcessKill);
    // Commits everything, waiting up to a second for another program's lock (logs writes a
    // failing disk loses).
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // A value stored under another type reads as this one when it converts exactly (a whole
    // float or a decimal text as an int, an int that a float holds exactly or a decimal text as
    // a float); one that does not reads as the default, logged once per key, and stays stored
    // until the key is set or deleted. So does a row the store cannot read (a BLOB or NULL
    // value, an unknown type code): its key is present but unreadable.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);

    bool HasKey(std::string_view key) const;
    bool IsUnreadable(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Neither waits for another program's lock: writes it holds up stay queued for the next
    // frame (said once), so the frame loop never stalls on it.
    void Save();      // commit pending writes now
    void EndFrame();  // commit this frame's writes; nothing to do when there are none
    // The last commit before closing: waits up to a second for another program's lock. When it
    // gives up, destruction does not try again (unless something is written in between).
    void SaveBeforeClose();

    // While a hold is on, Save and EndFrame commit nothing; the release of the last hold commits,
    // so every write made in between lands in one transaction or not at all. Holds nest.
    void HoldCommits();
    void ReleaseCommits();

    // False when the file could not be opened at all; values then live in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // True while writes wait for a commit: none was tried yet, or the last one failed.
    bool HasUncommittedWrites() const { return !pending_.empty() || pendingDeleteAll_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    struct Unreadable {};  // a stored row this store cannot read; never written back
    using Value = std::variant<int, float, std::string, Unreadable>;
    struct Entry {
        Value value;
        bool live = true;    // false: deleted, the row goes at the next commit
        bool dirty = false;  // queued in pending_
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    const Entry* Find(std::string_view key) const;
    Entry& Touch(std::string_view key);
    void WarnOtherType(std::string_view key, const Value& value, const char* wanted) const;
    void Flush(bool waitForLock = false);
    // refusesWrites: the file, its folder or its header takes no writes; loaded: the values were
    // read before the open failed.
    int OpenDatabase(std::string& why, bool& transient, bool& refusesWrites, bool& loaded);
    int LoadValues();
    // Loads the values of the store at uri, opened with flags, and closes it; why says what
    // failed.
    int ReadValues(const std::string& uri, int flags, std::string& why);
    // Loads the values of a file that takes no writes: SQLITE_CORRUPT, _NOTADB or _FORMAT when
    // its contents are bad.
    int LoadReadOnly(std::string& why);
    int LoadCopy(std::string& why);  // through a private copy of the file and its log
    void CloseDatabase();

    std::filesystem::path file_;
    Durability durability_ = Durability::ProcessKill;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    Map values_;
    std::vector<Map::iterator> pending_;  // entries with dirty set, in write order
    bool pendingDeleteAll_ = false;
    bool writeFailing_ = false;  // log a failing disk once, not every frame
    int commitHolds_ = 0;
    bool writeWaiting_ = false;      // the same for another program's lock
    bool lastCommitFailed_ = false;  // SaveBeforeClose gave up, and nothing was written since
    mutable std::set<std::string, std::less<>> otherTypeWarned_;  // keys read as another type
};

}  // namespace platform
