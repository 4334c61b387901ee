#include "platform/storage/PreferencesStore.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include <stdlib.h>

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

// Write protection of the file, its folder or the filesystem, or a full disk: nothing about
// the contents, which may still read fine.
bool TakesNoWrites(int rc, int sysErrno) {
    return (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_FULL || sysErrno == EACCES ||
           sysErrno == EPERM || sysErrno == EROFS || sysErrno == ENOSPC || sysErrno == EDQUOT;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A write-ahead log no longer than its header holds no commits.
constexpr std::uintmax_t kWalHeaderBytes = 32;

// True when the file at p is there and longer than bytes.
bool HoldsMore(const fs::path& p, std::uintmax_t bytes) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    return !ec && size > bytes;
}

// What a read says about the contents themselves.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ||
           (rc & 0xff) == SQLITE_FORMAT;
}

// Exact conversions of a value stored under another type (by another program or build).
std::optional<int> IntOf(double d) {
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != std::trunc(d))
        return std::nullopt;
    return static_cast<int>(d);
}

// Decimal digits with an optional "-", and at most a fraction of zeros ("5000", "5000.0").
std::optional<int> IntOf(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || (ptr != end && *ptr++ != '.')) return std::nullopt;
    for (; ptr != end; ++ptr)
        if (*ptr != '0') return std::nullopt;
    return v;
}

std::optional<float> FloatOf(int i) {
    const float f = static_cast<float>(i);
    if (static_cast<long long>(f) != i) return std::nullopt;
    return f;
}

std::optional<float> FloatOf(std::string_view text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(s, column))) : "";
}

// "file:" URI of a path, naming exactly that file whatever its characters (and open to query
// parameters). An absolute path gets an empty authority, so that one starting with "//" is not
// read as a host.
std::string FileUri(const fs::path& p) {
    std::string uri = p.is_absolute() ? "file://" : "file:";
    for (const unsigned char c : p.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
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
    bool transient = false, refusesWrites = false, loaded = false;
    int rc = OpenDatabase(why, transient, refusesWrites, loaded);
    if (rc == SQLITE_OK) return;
    CloseDatabase();
    // A file that takes no writes still holds the player's progress: show it, change nothing.
    if (existed && refusesWrites) {
        std::string readWhy;
        const int readRc = loaded ? SQLITE_OK : LoadReadOnly(readWhy);
        if (readRc == SQLITE_OK) {
            Log::Error("Storage: " + name + " refuses writes (" + why +
                       "); using its values and keeping changes in memory only");
            return;
        }
        // Damaged whatever its write protection: moved aside like any other (where the folder
        // lets us), never taken for a lock that goes away.
        if (IsDamage(readRc)) {
            why = readWhy;
            transient = false;
        } else if (!readWhy.empty()) {
            why += "; " + readWhy;
        }
    }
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
    rc = OpenDatabase(why, transient, refusesWrites, loaded);
    if (rc != SQLITE_OK) {
        CloseDatabase();
        values_.clear();
        Log::Error("Storage: could not open " + name + " (" + why +
                   "); keeping values in memory only");
    }
}

PreferencesStore::~PreferencesStore() {
    // After a last commit that gave up (and was reported so) no second wait: it would hold up
    // the quit another second, and a commit made then would belie the report.
    if (!lastCommitFailed_) Flush(true);
    if (HasUncommittedWrites())
        Log::Error("Storage: closing " + file_.string() +
                   " with writes that could not be committed; they are lost");
    CloseDatabase();
}

int PreferencesStore::OpenDatabase(std::string& why, bool& transient, bool& refusesWrites,
                                   bool& loaded) {
    loaded = false;
    auto fail = [&](int rc, std::string text = {}) {
        why = text.empty() ? std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) : text;
        const int sysErrno = db_ ? sqlite3_system_errno(db_) : 0;
        transient = IsTransient(rc, sysErrno);
        refusesWrites = TakesNoWrites(rc, sysErrno);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };
    // As an address: a plain name starting with "file:" would be read as one (and could name
    // another file, or a database in memory).
    int rc = sqlite3_open_v2(FileUri(file_).c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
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
        loaded = true;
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
            writeWaiting_ = true;  // said once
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
    // Commits in a frame never wait for another program's lock (see Flush).
    sqlite3_busy_timeout(db_, 0);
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
                // Another program's whole REAL or decimal TEXT reads as the int it holds.
                std::optional<int> v;
                if (valueType == SQLITE_INTEGER) {
                    const sqlite3_int64 i = sqlite3_column_int64(s, 2);
                    if (i >= std::numeric_limits<int>::min() &&
                        i <= std::numeric_limits<int>::max())
                        v = static_cast<int>(i);
                } else if (valueType == SQLITE_FLOAT) {
                    v = IntOf(sqlite3_column_double(s, 2));
                } else if (valueType == SQLITE_TEXT) {
                    v = IntOf(ColumnText(s, 2));
                }
                ok = ok && v.has_value();
                value = v.value_or(0);
                break;
            }
            case TypeCode::Float:
                if (valueType == SQLITE_TEXT) {
                    const std::optional<float> v = FloatOf(ColumnText(s, 2));
                    ok = ok && v.has_value();
                    value = v.value_or(0.f);
                    break;
                }
                if (valueType == SQLITE_INTEGER) {
                    // Only an int a float holds exactly: rounding would lower a record.
                    const sqlite3_int64 i = sqlite3_column_int64(s, 2);
                    const float f = static_cast<float>(i);
                    ok = ok && std::abs(f) < 0x1p63f && static_cast<sqlite3_int64>(f) == i;
                    value = f;
                    break;
                }
                if (valueType == SQLITE_FLOAT) {
                    // A double rounds to the nearest float, but one past a float's range is
                    // no float at all.
                    const double d = sqlite3_column_double(s, 2);
                    const bool fits =
                        std::isinf(d) || std::abs(d) <= std::numeric_limits<float>::max();
                    ok = ok && fits;
                    value = fits ? static_cast<float>(d) : 0.f;
                    break;
                }
                // SQLite stores NaN as NULL.
                ok = ok && valueType == SQLITE_NULL;
                value = std::numeric_limits<float>::quiet_NaN();
                break;
            case TypeCode::String:
                // A number reads as its exact decimal text.
                if (valueType == SQLITE_INTEGER) {
                    value = std::to_string(sqlite3_column_int64(s, 2));
                } else if (valueType == SQLITE_FLOAT) {
                    char text[32];
                    auto [end, ec] =
                        std::to_chars(text, text + sizeof text, sqlite3_column_double(s, 2));
                    ok = ok && ec == std::errc();
                    value = std::string(text, ec == std::errc() ? end : text);
                } else {
                    ok = ok && valueType == SQLITE_TEXT;
                    value = std::string(ColumnText(s, 2));
                }
                break;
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

int PreferencesStore::ReadValues(const std::string& uri, int flags, std::string& why) {
    values_.clear();
    int rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
    std::string text;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = QueryText(db_, "PRAGMA quick_check", text);
        if (rc == SQLITE_OK && text != "ok") {
            rc = SQLITE_CORRUPT;
            why = "integrity check failed";
        }
    }
    if (rc == SQLITE_OK) rc = QueryText(db_, "SELECT count(*) FROM sqlite_schema", text);
    if (rc == SQLITE_OK && text != "0") {
        rc = QueryText(db_, "PRAGMA user_version", text);
        if (rc == SQLITE_OK && text != std::to_string(kSchemaVersion)) {
            rc = SQLITE_FORMAT;
            why = "not a store of this game";
        }
        if (rc == SQLITE_OK) rc = LoadValues();
    }
    if (rc != SQLITE_OK && why.empty()) why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    CloseDatabase();
    if (rc != SQLITE_OK) values_.clear();
    return rc;
}

int PreferencesStore::LoadReadOnly(std::string& why) {
    why.clear();
    const int rc = ReadValues(FileUri(file_) + "?mode=ro", SQLITE_OPEN_READONLY, why);
    if (rc == SQLITE_OK || ((rc & 0xff) != SQLITE_READONLY && (rc & 0xff) != SQLITE_CANTOPEN))
        return rc;
    why.clear();
    // SQLite cannot take in a log it may not change from here: a write-ahead log without its index
    // (which it cannot make in a folder we cannot write), or a journal of a commit cut short that
    // must be rolled back first. A private copy, where it can, shows what the file really holds.
    if (HoldsMore(file_.string() + "-wal", kWalHeaderBytes) ||
        HoldsMore(file_.string() + "-journal", 0))
        return LoadCopy(why);
    // The file alone holds everything; without an index beside it SQLite reads it only as
    // immutable (no other program is writing it then, or the index would be there).
    return ReadValues(FileUri(file_) + "?mode=ro&immutable=1", SQLITE_OPEN_READONLY, why);
}

int PreferencesStore::LoadCopy(std::string& why) {
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "dinogame-read-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data())) {
        why = "no folder to read a copy of it in";
        return SQLITE_CANTOPEN;
    }
    const fs::path copy = fs::path(folder) / "store.db";
    int rc = SQLITE_OK;
    for (const char* side : {"", "-wal", "-journal"}) {
        const fs::path from = file_.string() + side;
        if (*side && !Exists(from)) continue;
        const fs::path to = copy.string() + side;
        fs::copy_file(from, to, ec);
        // Writable, so that SQLite may roll a journal back into it.
        if (!ec) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (ec) {
            why = "could not copy " + from.string() + " to read it (" + ec.message() + ")";
            rc = SQLITE_CANTOPEN;
            break;
        }
    }
    if (rc == SQLITE_OK) {
        rc = ReadValues(FileUri(copy) + "?mode=rw", SQLITE_OPEN_READWRITE, why);
        // A copy proves nothing bad about the file itself (another program may have been
        // changing it as it was copied): never a reason to move it aside.
        if (rc != SQLITE_OK) rc = SQLITE_CANTOPEN;
    }
    fs::remove_all(folder, ec);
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
    lastCommitFailed_ = false;  // a new write deserves its own try
    if (!e.dirty) {
        e.dirty = true;
        pending_.push_back(it);
    }
    return e;
}

void PreferencesStore::WarnOtherType(std::string_view key, const Value& value,
                                     const char* wanted) const {
    if (std::holds_alternative<Unreadable>(value)) return;  // counted at open
    if (otherTypeWarned_.find(key) != otherTypeWarned_.end()) return;
    otherTypeWarned_.emplace(key);
    const char* held = std::holds_alternative<int>(value)     ? "an int"
                       : std::holds_alternative<float>(value) ? "a float"
                                                              : "a string";
    Log::Warning("Storage: " + std::string(key) + " in " +
                 (file_.empty() ? std::string("memory") : file_.string()) + " holds " + held +
                 " that does not read as " + wanted +
                 "; it reads as the default and is kept until it is set");
}

int PreferencesStore::GetInt(std::string_view key, int def) const {
    const Entry* e = Find(key);
    if (!e) return def;
    if (const int* i = std::get_if<int>(&e->value)) return *i;
    std::optional<int> v;
    if (const float* f = std::get_if<float>(&e->value)) v = IntOf(*f);
    if (const std::string* t = std::get_if<std::string>(&e->value)) v = IntOf(*t);
    if (v) return *v;
    WarnOtherType(key, e->value, "an int");
    return def;
}

float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const Entry* e = Find(key);
    if (!e) return def;
    if (const float* f = std::get_if<float>(&e->value)) return *f;
    std::optional<float> v;
    if (const int* i = std::get_if<int>(&e->value)) v = FloatOf(*i);
    if (const std::string* t = std::get_if<std::string>(&e->value)) v = FloatOf(*t);
    if (v) return *v;
    WarnOtherType(key, e->value, "a float");
    return def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view def) const {
    const Entry* e = Find(key);
    if (e && !std::holds_alternative<std::string>(e->value))
        WarnOtherType(key, e->value, "a string");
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
    lastCommitFailed_ = false;
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

void PreferencesStore::Save() {
    if (commitHolds_ > 0) return;
    Flush();
}

void PreferencesStore::SaveBeforeClose() {
    Flush(true);
    lastCommitFailed_ = HasUncommittedWrites();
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

void PreferencesStore::Flush(bool waitForLock) {
    if (pending_.empty() && !pendingDeleteAll_) return;
    if (db_) {
        // Waiting for another program's lock would stall the frame; the next frame tries again.
        if (waitForLock) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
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
        if (waitForLock) sqlite3_busy_timeout(db_, 0);
        if (rc != SQLITE_OK) {
            // Keep everything queued; the next frame tries again.
            if (!sqlite3_get_autocommit(db_)) Run(rollback_);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                if (!writeWaiting_)
                    Log::Warning("Storage: " + file_.string() +
                                 " is locked by another program; writes wait and are retried "
                                 "each frame");
                writeWaiting_ = true;
            } else {
                if (!writeFailing_)
                    Log::Error("Storage: could not write " + file_.string() + " (" +
                               sqlite3_errstr(rc) + "); will retry");
                writeFailing_ = true;
            }
            return;
        }
        if (writeFailing_ || writeWaiting_)
            Log::Info("Storage: writing " + file_.string() + " works again");
        writeFailing_ = writeWaiting_ = false;
    }
    for (Map::iterator it : pending_) {
        it->second.dirty = false;
        if (!it->second.live) values_.erase(it);
    }
    pending_.clear();
    pendingDeleteAll_ = false;
}

}  // namespace platform
