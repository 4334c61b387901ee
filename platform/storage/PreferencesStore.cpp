#include "platform/storage/PreferencesStore.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/storage/StoreFiles.hpp"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Stored in the type column; the value column has no declared type, so SQLite keeps each value
// exactly as bound (a REAL column would turn 3.0 into an integer on disk).
enum class TypeCode : int { Int = 0, Float = 1, String = 2 };
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;

// Failures that say nothing about the file's contents (a lock, write protection, no memory, no
// file handles, a full or failing disk): never a reason to move it aside.
bool IsTransient(int rc, int sysErrno) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return true;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            switch (sysErrno) {
                case EMFILE:
                case ENFILE:
                case ENOMEM:
                case ENOSPC:
                case EDQUOT:
                case EINTR:
                case EAGAIN:
                case EIO:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Steps a statement once and resets it for the next use.
int Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Single-row, single-column query, e.g. a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(s);
    return rc;
}

}  // namespace

PreferencesStore::PreferencesStore() = default;

PreferencesStore::PreferencesStore(fs::path file, Durability durability)
    : file_(std::move(file)), durability_(durability) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    const bool existed = Exists(file_);
    const std::string name = file_.string();
    if (const fs::path orphan = store_files::OrphanSideFile(file_); !orphan.empty()) {
        Log::Error("Storage: " + name + " is missing but " + orphan.string() +
                   " is still there; not starting a new store beside it (move it away to start "
                   "afresh); keeping values in memory only");
        return;
    }
    if (!existed) Log::Warning("Storage: " + name + " not found; starting an empty store");

    std::string why;
    bool transient = false;
    int rc = OpenDatabase(why, transient);
    if (rc == SQLITE_OK) return;
    CloseDatabase();
    values_.clear();
    if (!existed || transient) {
        Log::Error("Storage: could not open " + name + " (" + why +
                   "); keeping values in memory only");
        return;
    }

    // The file is there but unusable: keep its bytes under another name and start afresh.
    fs::path aside;
    std::string moveError;
    if (!store_files::MoveAside(file_, aside, moveError)) {
        Log::Error("Storage: " + name + " is unreadable or corrupt (" + why + "); " + moveError +
                   "; keeping values in memory only");
        return;
    }
    Log::Error("Storage: " + name + " is unreadable or corrupt (" + why + "); moved it to " +
               aside.string() + " and started an empty store");
    rc = OpenDatabase(why, transient);
    if (rc != SQLITE_OK) {
        CloseDatabase();
        values_.clear();
        Log::Error("Storage: could not open " + name + " (" + why +
                   "); keeping values in memory only");
    }
}

PreferencesStore::~PreferencesStore() {
    Flush();
    if (HasUncommittedWrites())
        Log::Error("Storage: closing " + file_.string() +
                   " with writes that could not be committed; they are lost");
    CloseDatabase();
}

int PreferencesStore::OpenDatabase(std::string& why, bool& transient) {
    auto fail = [&](int rc, std::string text = {}) {
        why = text.empty() ? std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) : text;
        transient = IsTransient(rc, db_ ? sqlite3_system_errno(db_) : 0);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until the file proves to be ours, change nothing in it or beside it: closing would
    // otherwise checkpoint and delete a log that belongs to the file we move aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "file is read-only");

    std::string text;
    if ((rc = QueryText(db_, "PRAGMA quick_check", text)) != SQLITE_OK) return fail(rc);
    if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check failed");
    if ((rc = QueryText(db_, "SELECT count(*) FROM sqlite_schema", text)) != SQLITE_OK)
        return fail(rc);
    const bool empty = text == "0";
    if (!empty) {
        if ((rc = QueryText(db_, "PRAGMA user_version", text)) != SQLITE_OK) return fail(rc);
        if (text != std::to_string(kSchemaVersion))
            return fail(SQLITE_FORMAT, "not a store of this game");
        if ((rc = LoadValues()) != SQLITE_OK) return fail(rc);
        // Some files read fine yet refuse every write (an unknown write version in the header):
        // try one, rolled back, before trusting the file with the player's progress.
        if ((rc = Exec(db_, "BEGIN IMMEDIATE")) == SQLITE_OK)
            rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        if (rc != SQLITE_OK) {
            const int sysErrno = sqlite3_system_errno(db_);
            fail(rc, std::string("file cannot be written: ") + sqlite3_errmsg(db_));
            // Write protection says nothing about the contents: keep the file where it is.
            transient = transient || sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS;
        }
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        // Another program holding the lock proves nothing about the file; commits retry later.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            Log::Warning("Storage: " + file_.string() +
                         " is locked by another program; writes are retried each frame");
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL: a commit is one append to the log, and a kill mid-write leaves the last commit whole.
    if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return fail(rc);
    if (text != "wal")
        Log::Warning("Storage: " + file_.string() +
                     " cannot use write-ahead logging; using a rollback journal");
    // NORMAL in WAL mode: a commit is written to the log (the OS holds it) before COMMIT returns,
    // so it survives the process being killed; only a power cut can drop the last commits, and
    // it never corrupts the file. FULL also waits for the disk on every commit.
    const char* sync = durability_ == Durability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                            : "PRAGMA synchronous=NORMAL";
    if ((rc = Exec(db_, sync)) != SQLITE_OK) return fail(rc);
    if (empty) {
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS kv("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = Exec(db_, create.c_str());
        if (rc != SQLITE_OK) return fail(rc);
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM kv"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return SQLITE_OK;
}

int PreferencesStore::LoadValues() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &s, nullptr);
    int unreadable = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int keyBytes = sqlite3_column_bytes(s, 0);
        if (!key) continue;  // the schema says NOT NULL
        const int valueType = sqlite3_column_type(s, 2);
        Value value;
        bool ok = true;
        switch (static_cast<TypeCode>(sqlite3_column_int(s, 1))) {
            case TypeCode::Int: {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                ok = ok && valueType == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                     v <= std::numeric_limits<int>::max();
                value = static_cast<int>(v);
                break;
            }
            case TypeCode::Float:
                // SQLite stores NaN as NULL.
                ok = ok && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER ||
                            valueType == SQLITE_NULL);
                value = valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                 : static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case TypeCode::String: {
                ok = ok && valueType == SQLITE_TEXT;
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                value = std::string(t ? t : "", t ? sqlite3_column_bytes(s, 2) : 0);
                break;
            }
            default:
                ok = false;
        }
        if (!ok) {
            // Kept as present: a reader that took it for absent would write a default over it.
            ++unreadable;
            value = Unreadable{};
        }
        values_.insert_or_assign(std::string(key, keyBytes), Entry{std::move(value)});
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(s);  // keeps the error message of a failed step
    if (rc == SQLITE_OK && unreadable > 0)
        Log::Warning("Storage: " + std::to_string(unreadable) + " entries in " + file_.string() +
                     " cannot be read; they read as defaults and are kept as they are");
    return rc;
}

void PreferencesStore::CloseDatabase() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

const PreferencesStore::Entry* PreferencesStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.live ? &it->second : nullptr;
}

PreferencesStore::Entry& PreferencesStore::Touch(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    e.live = true;
    if (!e.dirty) {
        e.dirty = true;
        pending_.push_back(it);
    }
    return e;
}

int PreferencesStore::GetInt(std::string_view key, int def) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<int>(e->value) ? std::get<int>(e->value) : def;
}

float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<float>(e->value) ? std::get<float>(e->value) : def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view def) const {
    const Entry* e = Find(key);
    return std::string(e && std::holds_alternative<std::string>(e->value)
                           ? std::string_view(std::get<std::string>(e->value))
                           : def);
}

void PreferencesStore::SetInt(std::string_view key, int v) {
    Touch(key).value = v;
}

void PreferencesStore::SetFloat(std::string_view key, float v) {
    Touch(key).value = v;
}

void PreferencesStore::SetString(std::string_view key, std::string_view v) {
    Value& value = Touch(key).value;
    if (auto* s = std::get_if<std::string>(&value))
        s->assign(v);  // reuses the buffer
    else
        value = std::string(v);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool PreferencesStore::IsUnreadable(std::string_view key) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<Unreadable>(e->value);
}

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.live) return;
    Touch(key).live = false;
}

void PreferencesStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

void PreferencesStore::Save() {
    if (commitHolds_ > 0) return;
    Flush();
}

void PreferencesStore::EndFrame() {
    if (commitHolds_ > 0) return;
    Flush();
}

void PreferencesStore::HoldCommits() {
    ++commitHolds_;
}

void PreferencesStore::ReleaseCommits() {
    if (commitHolds_ == 0) return;  // a store opened after the hold began holds nothing
    if (--commitHolds_ == 0) Flush();
}

void PreferencesStore::Flush() {
    if (pending_.empty() && !pendingDeleteAll_) return;
    if (db_) {
        int rc = Run(begin_);
        if (rc == SQLITE_OK && pendingDeleteAll_) rc = Run(eraseAll_);
        for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
            const std::string& key = (*it)->first;
            const Entry& e = (*it)->second;
            // Set* replaces an unreadable value; one still here was never changed.
            if (e.live && std::holds_alternative<Unreadable>(e.value)) continue;
            sqlite3_stmt* s = e.live ? upsert_ : erase_;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (e.live) {
                if (const int* i = std::get_if<int>(&e.value)) {
                    sqlite3_bind_int(s, 2, static_cast<int>(TypeCode::Int));
                    sqlite3_bind_int(s, 3, *i);
                } else if (const float* f = std::get_if<float>(&e.value)) {
                    sqlite3_bind_int(s, 2, static_cast<int>(TypeCode::Float));
                    if (std::isnan(*f))
                        sqlite3_bind_null(s, 3);
                    else
                        sqlite3_bind_double(s, 3, *f);  // float -> double -> float is exact
                } else {
                    const std::string& str = std::get<std::string>(e.value);
                    sqlite3_bind_int(s, 2, static_cast<int>(TypeCode::String));
                    sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()),
                                      SQLITE_STATIC);
                }
            }
            rc = Run(s);
        }
        if (rc == SQLITE_OK) rc = Run(commit_);
        if (rc != SQLITE_OK) {
            // Keep everything queued; the next frame tries again.
            if (!sqlite3_get_autocommit(db_)) Run(rollback_);
            if (!writeFailing_)
                Log::Error("Storage: could not write " + file_.string() + " (" +
                           sqlite3_errstr(rc) + "); will retry");
            writeFailing_ = true;
            return;
        }
        if (writeFailing_) Log::Info("Storage: writing " + file_.string() + " works again");
        writeFailing_ = false;
    }
    for (Map::iterator it : pending_) {
        it->second.dirty = false;
        if (!it->second.live) values_.erase(it);
    }
    pending_.clear();
    pendingDeleteAll_ = false;
}

}  // namespace platform
