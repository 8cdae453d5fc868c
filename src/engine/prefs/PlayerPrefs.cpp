#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process's save (a handful of rows), short
// enough that a wedged process does not freeze the game for long.
constexpr int kBusyTimeoutMs = 2000;

// Type tag stored with each row; reading with another type yields the default.
enum TypeTag : int { kTagInt = 0, kTagFloat = 1, kTagString = 2 };

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

using ValueMap = std::map<std::string, PlayerPrefs::Value>;

template <typename T>
void Write(ValueMap& values, std::set<std::string>& dirty, const std::string& key, T value) {
    values[key] = std::move(value);
    dirty.insert(key);
}

// The stored value when it has type T, else the caller's default.
template <typename T>
T Read(const ValueMap& values, const std::string& key, const T& defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}

// What opening a file found.
enum class Verdict {
    Ok,
    Corrupt,  // not a store we can read: set aside, start fresh
    Newer,    // written by a newer game: set aside, start fresh
    Failed    // could not get at the file (permissions, disk, locked): leave it alone
};

struct Outcome {
    Verdict verdict = Verdict::Ok;
    std::string detail;
};

Outcome FromSqlite(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {corrupt ? Verdict::Corrupt : Verdict::Failed, message};
}

StmtPtr Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return StmtPtr(raw);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that yields one integer (a pragma or a count).
Outcome QueryInt(sqlite3* db, const char* sql, long long& out) {
    int rc = 0;
    StmtPtr stmt = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    out = sqlite3_column_int64(stmt.get(), 0);
    return {};
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

Outcome CheckIntegrity(sqlite3* db) {
    int rc = 0;
    StmtPtr stmt = Prepare(db, "PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    const std::string report = ColumnText(stmt.get(), 0);
    if (report == "ok") return {};
    // The report can run to many lines; the log gets one, so keep its first finding.
    std::string first;
    size_t start = 0;
    while (start < report.size()) {
        const size_t end = std::min(report.find('\n', start), report.size());
        first = report.substr(start, end - start);
        if (first.rfind("*** in database", 0) != 0) break;
        start = end + 1;
    }
    return {Verdict::Corrupt, "integrity check failed: " + first};
}

Outcome CreateSchema(sqlite3* db) {
    // IF NOT EXISTS: another process may have created it since we looked.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version = " + std::to_string(PlayerPrefs::kFormatVersion) + ";"
        "COMMIT;";
    const int rc = Exec(db, sql.c_str());
    if (rc != SQLITE_OK) {
        Outcome failure = FromSqlite(db, rc);
        Exec(db, "ROLLBACK");
        return failure;
    }
    return {};
}

// The table must be exactly ours: INSERT OR REPLACE relies on `key` being the primary key.
Outcome CheckSchema(sqlite3* db) {
    int rc = 0;
    StmtPtr stmt = Prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", rc);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    std::vector<std::pair<std::string, int>> columns;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        columns.emplace_back(ColumnText(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1));
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
    if (columns != expected) return {Verdict::Corrupt, "its prefs table is missing or has the wrong columns"};
    return {};
}

Outcome LoadRows(sqlite3* db, const std::string& path, ValueMap& out) {
    int rc = 0;
    StmtPtr stmt = Prepare(db, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string key = ColumnText(stmt.get(), 0);
        const int tag = sqlite3_column_int(stmt.get(), 1);
        const int stored = sqlite3_column_type(stmt.get(), 2);
        if (tag == kTagInt && stored == SQLITE_INTEGER) {
            const long long v = sqlite3_column_int64(stmt.get(), 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                out[std::move(key)] = static_cast<int>(v);
                continue;
            }
        } else if (tag == kTagFloat && stored == SQLITE_FLOAT) {
            out[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt.get(), 2));
            continue;
        } else if (tag == kTagString && stored == SQLITE_TEXT) {
            out[std::move(key)] = ColumnText(stmt.get(), 2);
            continue;
        }
        // One odd row (edited by hand, or a half-understood future value) should not
        // cost the player the whole store: skip it and keep the rest. The row stays
        // in the file until the key is set or deleted again.
        Log::Warning("Preference store " + path + ": skipped key \"" + key +
                     "\" whose value does not match its type");
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return {};
}

// Opens `path` and loads every value, creating the schema in a new or empty file.
Outcome OpenAndLoad(const std::string& path, DbPtr& db, ValueMap& values) {
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);  // sqlite hands back a handle even on failure; it must be closed
    if (openRc != SQLITE_OK) return FromSqlite(db.get(), openRc);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it:
    // a file set aside stays exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the header tells garbage apart from a database.
    long long format = 0;
    if (Outcome o = QueryInt(db.get(), "PRAGMA user_version", format); o.verdict != Verdict::Ok) return o;
    // Checked before anything else touches the file: a newer game's store stays as it wrote it.
    if (format > PlayerPrefs::kFormatVersion)
        return {Verdict::Newer, "has format " + std::to_string(format) + ", newer than this game's " +
                                    std::to_string(PlayerPrefs::kFormatVersion)};
    if (format < 0) return {Verdict::Corrupt, "has an unknown format number " + std::to_string(format)};
    if (Outcome o = CheckIntegrity(db.get()); o.verdict != Verdict::Ok) return o;

    if (format == 0) {
        long long tables = 0;
        if (Outcome o = QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", tables); o.verdict != Verdict::Ok)
            return o;
        // A database without our format number is ours only when it is still empty.
        if (tables != 0) return {Verdict::Corrupt, "holds other tables and no store format number"};
        if (Outcome o = CreateSchema(db.get()); o.verdict != Verdict::Ok) return o;
    }
    if (Outcome o = CheckSchema(db.get()); o.verdict != Verdict::Ok) return o;
    if (Outcome o = LoadRows(db.get(), path, values); o.verdict != Verdict::Ok) return o;

    // Only now that the file is known to be ours may it change: switching the journal
    // rewrites its header, and a file set aside must stay exactly as it was found.
    // WAL: readers (such as a second process printing the store) never block a save,
    // and a commit is one append. FULL: a saved change survives power loss too.
    Exec(db.get(), "PRAGMA journal_mode=WAL");
    Exec(db.get(), "PRAGMA synchronous=FULL");
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the store and its side files (the WAL and rollback journal belong to it:
// left behind, a fresh store would replay them) to a free name next to it.
// Returns the new name of the main file, or empty with `error` set.
std::string SetAside(const std::string& path, const std::string& why, std::string& error) {
    static constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
    const std::string base = path + "." + why + "-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : kSideFiles) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            error = "moved the file but not " + side + ": " + ec.message();
            return {};
        }
    }
    return target;
}

// Floats print in the shortest form that reads back as the same float, so a
// stored 0.3f shows as 0.3 rather than 0.30000001192092896.
double ShortestDouble(float value) {
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double out = value;
    std::from_chars(buf, written.ptr, out);
    return out;
}

}  // namespace

struct PlayerPrefs::Store {
    ValueMap values;
    std::set<std::string> dirty;  // keys set or deleted since the last save
    bool clearAll = false;        // DeleteAll since the last save
    DbPtr db;
    std::string path;

    void Forget() {
        values.clear();
        dirty.clear();
        clearAll = false;
        db.reset();
        path.clear();
    }
};

PlayerPrefs::Store& PlayerPrefs::Instance() {
    static Store store;
    return store;
}

// --- Lifetime -----------------------------------------------------------------

bool PlayerPrefs::Open(const std::string& dataDir) {
    Close();
    Store& s = Instance();
    if (!EnsureDir(dataDir)) return false;
    const std::string path = (fs::path(dataDir) / kFileName).string();

    // Second pass only after the bad file was moved aside, on a fresh file.
    for (int pass = 0; pass < 2; ++pass) {
        DbPtr db;
        ValueMap values;
        const Outcome outcome = OpenAndLoad(path, db, values);
        if (outcome.verdict == Verdict::Ok) {
            s.db = std::move(db);
            s.path = path;
            s.values = std::move(values);
            return true;
        }
        db.reset();
        if (outcome.verdict == Verdict::Failed || pass == 1) {
            // Not the file's fault (or a fresh file failed too): leave it untouched and
            // keep the session playable in memory.
            Log::Error("Cannot open preference store " + path + ": " + outcome.detail +
                       "; progress will not be saved this session");
            return false;
        }
        const bool newer = outcome.verdict == Verdict::Newer;
        const std::string problem = newer ? outcome.detail : "is corrupt (" + outcome.detail + ")";
        std::string error;
        const std::string aside = SetAside(path, newer ? "newer" : "corrupt", error);
        if (aside.empty()) {
            Log::Error("Preference store " + path + " " + problem + " and could not be moved aside (" + error +
                       "); progress will not be saved this session");
            return false;
        }
        Log::Error("Preference store " + path + " " + problem + "; moved it to " + aside +
                   " and started a fresh store");
    }
    return false;
}

void PlayerPrefs::Close() {
    Store& s = Instance();
    if (s.db) Save();
    s.Forget();
}

bool PlayerPrefs::IsOpen() { return static_cast<bool>(Instance().db); }

std::string PlayerPrefs::Path() { return Instance().path; }

// --- Values -------------------------------------------------------------------

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store& s = Instance();
    Write(s.values, s.dirty, key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Read(Instance().values, key, defaultValue); }

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store& s = Instance();
    Write(s.values, s.dirty, key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read(Instance().values, key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Store& s = Instance();
    Write(s.values, s.dirty, key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(Instance().values, key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Instance().values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Instance();
    s.values.erase(key);
    // Marked even when absent here: another process may have saved it since we opened.
    s.dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = Instance();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

// --- Persistence --------------------------------------------------------------

bool PlayerPrefs::Save() {
    Store& s = Instance();
    if (!HasUnsavedChanges()) return true;
    if (!s.db) {
        s.dirty.clear();
        s.clearAll = false;
        return true;
    }
    sqlite3* db = s.db.get();
    auto fail = [&](int rc) {
        const std::string message = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        Log::Error("Could not save preference store " + s.path + ": " + (message.empty() ? sqlite3_errstr(rc) : message));
        return false;
    };

    // IMMEDIATE takes the write lock up front, so a busy second process makes us
    // wait (up to the busy timeout) instead of failing halfway through.
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc);
    if (s.clearAll && (rc = Exec(db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);

    StmtPtr upsert = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", rc);
    if (rc != SQLITE_OK) return fail(rc);
    StmtPtr remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return fail(rc);

    for (const std::string& key : s.dirty) {
        const auto it = s.values.find(key);
        sqlite3_stmt* stmt = it == s.values.end() ? remove.get() : upsert.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != s.values.end()) {
            const Value& value = it->second;
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 2, kTagInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(stmt, 2, kTagFloat);
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(stmt, 2, kTagString);
                sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        if ((rc = sqlite3_step(stmt)) != SQLITE_DONE) return fail(rc);
    }
    if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return fail(rc);
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

bool PlayerPrefs::HasUnsavedChanges() {
    const Store& s = Instance();
    return s.clearAll || !s.dirty.empty();
}

// --- Inspection ---------------------------------------------------------------

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::All() {
    const Store& s = Instance();
    return {s.values.begin(), s.values.end()};
}

std::string PlayerPrefs::ToJson(int indent) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Instance().values) {
        if (const int* i = std::get_if<int>(&value)) out[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) out[key] = ShortestDouble(*f);
        else out[key] = std::get<std::string>(value);
    }
    // Stored strings are not guaranteed UTF-8; replace bad bytes rather than throw.
    return out.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --- Tests --------------------------------------------------------------------

void PlayerPrefs::SimulateCrashForTests() {
    Store& s = Instance();
    // A dying process never checkpoints its WAL; leaving it in place makes the
    // next Open recover from it the way it would after a real crash.
    if (s.db) sqlite3_db_config(s.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.Forget();
}
