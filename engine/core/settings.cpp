#include "engine/core/settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/durable_files.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
using Stored = std::variant<int, float, std::string>;
using SteadyClock = std::chrono::steady_clock;

// Opening and loading may wait for another process's write; a write from the frame may not, it
// is tried again at a later frame instead. The last save of a run waits as long as a competing
// writer may take.
constexpr int kOpenBusyMs = 2000;
constexpr int kWriteBusyMs = 4;
// After a write that did not reach the disk, the next try waits this long (a later frame).
constexpr auto kRetryDelay = std::chrono::milliseconds(500);
// The journal is folded back into the store every few pages and cut back to this size, so that
// it never holds much more than the keys themselves: a store of a few hundred keys fits a
// nearly full disk.
constexpr int kCheckpointPages = 8;
constexpr int kJournalLimitBytes = 32 * 1024;
// Changes that could not be written by the end of a run wait beside the store in files named
// so; the next start that can write applies them in the order they were made.
constexpr std::string_view kKeptSuffix = ".unsaved-";
constexpr int kKeptDeleted = -1;  // the kind of a kept delete

std::string textOf(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}
}  // namespace

namespace {
// Binds and steps one upsert of `v` under `key`; `kind` overrides the value's own (a kept delete).
int stepUpsert(sqlite3_stmt* st, const std::string& key, const Stored* v, int kind) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, kind);
    if (!v) {
        sqlite3_bind_null(st, 3);
    } else if (auto* i = std::get_if<int>(v)) {
        sqlite3_bind_int(st, 3, *i);
    } else if (auto* f = std::get_if<float>(v)) {
        if (std::isnan(*f))
            sqlite3_bind_blob(st, 3, f, 4, SQLITE_TRANSIENT);
        else
            sqlite3_bind_double(st, 3, *f);
    } else {
        const std::string& text = std::get<std::string>(*v);
        sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
}

int stepRemove(sqlite3_stmt* st, const std::string& key) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
}

// SQLite turns a NaN into NULL, so floats that are not numbers are kept as their 4 bytes.
float floatOf(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) == SQLITE_BLOB && sqlite3_column_bytes(st, column) == 4) {
        float f;
        std::memcpy(&f, sqlite3_column_blob(st, column), 4);
        return f;
    }
    return static_cast<float>(sqlite3_column_double(st, column));
}

// Reads the value of a row by its kind column; none for a kept delete.
std::optional<Stored> valueOf(sqlite3_stmt* st, int kindColumn) {
    switch (sqlite3_column_int(st, kindColumn)) {
        case KindInt:
            return Stored(sqlite3_column_int(st, kindColumn + 1));
        case KindFloat:
            return Stored(floatOf(st, kindColumn + 1));
        case kKeptDeleted:
            return std::nullopt;
        default:
            return Stored(textOf(st, kindColumn + 1));
    }
}

constexpr const char* kTableSql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value ANY) "
    "STRICT";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value";

std::string changes(size_t n) {
    return std::to_string(n) + (n == 1 ? " change" : " changes");
}

// "file:" URI of a path, with the characters that a URI reads otherwise escaped.
std::string uriOf(const std::string& file) {
    std::string uri = "file:";
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}
}  // namespace

struct SettingsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool readOnly = false;
    // Mirror of the table: reads never touch the disk.
    std::map<std::string, Stored, std::less<>> values;
    // Writes (a value, or none for a delete) that have not reached the disk yet, in key order;
    // only the last write of a key matters. `wipe`: a delete-all comes first.
    std::map<std::string, std::optional<Stored>, std::less<>> pending;
    bool wipe = false;
    int failedWrites = 0;
    bool failing = false;  // since the last write that reached the disk
    SteadyClock::time_point nextTry{};
    std::string failure;  // the reason of the last write that did not reach the disk
    // Files of changes kept by earlier runs that are still pending here.
    std::vector<std::string> keptFiles;
    bool changedSinceExitSave = false;

    ~Impl() {
        if (changedSinceExitSave) saveAtExit(kExitBusyMs);
        close();
    }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool exec(const char* sql, bool quiet = false) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            if (!quiet)
                log::error(std::string("settings: ") + (err ? err : "error") + " in " + sql);
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    std::string name() const { return path.empty() ? std::string("the store") : path; }

    enum class Opened { Ok, Corrupt, Unopenable };

    Opened open(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            log::warning("settings: cannot open " + file + ": " + sqlite3_errmsg(db));
            close();
            return Opened::Unopenable;
        }
        sqlite3_busy_timeout(db, kOpenBusyMs);
        // A file the process may not write is opened read-only by SQLite: it is kept as it is.
        readOnly = sqlite3_db_readonly(db, "main") == 1;
        // WAL with NORMAL sync: each committed write survives a crash or kill of the process. The
        // switch to WAL and the table are made unsynced: they only change a new, empty file (a
        // store found damaged is set aside and begun afresh), and syncing them cost a first
        // launch six disk flushes.
        if (!readOnly &&
            (!exec("PRAGMA synchronous=OFF", true) || !exec("PRAGMA journal_mode=WAL", true)))
            log::warning(std::string("settings: cannot set the journal of ") + file + ": " +
                         sqlite3_errmsg(db));
        exec(("PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes)).c_str(), true);
        sqlite3_wal_autocheckpoint(db, kCheckpointPages);
        const int check = quickCheck();
        if (check == SQLITE_NOTADB || check == SQLITE_CORRUPT) {
            close();
            return Opened::Corrupt;
        }
        if (!readOnly && !exec(kTableSql, true))
            log::warning(std::string("settings: cannot create the table in ") + file + ": " +
                         sqlite3_errmsg(db));
        if (!readOnly && !exec("PRAGMA synchronous=NORMAL", true))
            log::warning(std::string("settings: cannot set the sync of ") + file + ": " +
                         sqlite3_errmsg(db));
        if (!load(db) && file != ":memory:") loadAnyway(file);
        sqlite3_busy_timeout(db, kWriteBusyMs);
        if (readOnly && file != ":memory:")
            log::warning(
                "settings: store " + file +
                " is read-only; it is kept as it is and changes in this run stay in memory");
        if (file != ":memory:") takeKept();
        return Opened::Ok;
    }

    // SQLITE_OK, or the code that tells a damaged file (NOTADB, CORRUPT) from a busy or
    // unreadable one, which is not a reason to move a store aside.
    int quickCheck() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) rc = textOf(st, 0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        const int code = rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db) & 0xFF;
        sqlite3_finalize(st);
        if (rc == SQLITE_CORRUPT || code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
            log::warning("settings: integrity check failed for " + path);
            return code == SQLITE_NOTADB ? SQLITE_NOTADB : SQLITE_CORRUPT;
        }
        if (code != SQLITE_OK)
            log::warning("settings: cannot check " + path + ": " + sqlite3_errstr(code));
        return SQLITE_OK;
    }

    bool load(sqlite3* from) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(from, "SELECT key, kind, value FROM settings", -1, &st, nullptr) !=
            SQLITE_OK) {
            log::warning(std::string("settings: unreadable table: ") + sqlite3_errmsg(from));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (auto v = valueOf(st, 1)) values[textOf(st, 0)] = std::move(*v);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            log::warning(std::string("settings: read error: ") + sqlite3_errmsg(from));
        return rc == SQLITE_DONE;
    }

    // A store in journal mode WAL cannot be read the usual way where its shared-memory index
    // cannot be made or grown (a full or read-only disk). A reader that keeps the index in its own
    // memory still reads everything committed, the journal included; one that reads the file as
    // immutable gives at least what the last clean close left in it. Writes stay with `db`.
    void loadAnyway(const std::string& file) {
        for (const char* how : {"", "?immutable=1"}) {
            sqlite3* reader = nullptr;
            bool ok = sqlite3_open_v2((uriOf(file) + how).c_str(), &reader,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
            if (ok) {
                sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                sqlite3_busy_timeout(reader, kOpenBusyMs);
                ok = *how || sqlite3_exec(reader, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
                values.clear();
                ok = ok && load(reader);
            }
            sqlite3_close(reader);
            if (ok) {
                log::info("settings: read " + file + " without writing beside it");
                return;
            }
        }
        values.clear();
    }

    bool statements() {
        if (upsert && remove) return true;
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        exec(kTableSql, true);
        return sqlite3_prepare_v2(db, kUpsertSql, -1, &upsert, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove,
                                  nullptr) == SQLITE_OK;
    }

    bool writable() const { return db && !readOnly; }

    // Writes every pending change in one transaction. On failure nothing is lost: the changes
    // stay pending for a later frame's flush, and the first failure of a run of them is logged.
    void flush(bool force) {
        if (pending.empty() && !wipe) return;
        if (!force && SteadyClock::now() < nextTry) return;
        int rc = SQLITE_READONLY;
        if (writable()) {
            rc = statements() ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)
                              : sqlite3_errcode(db);
            if (rc == SQLITE_OK && wipe)
                rc = sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr);
            for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
                rc = it->second ? stepUpsert(upsert, it->first, &*it->second,
                                             static_cast<int>(it->second->index()))
                                : stepRemove(remove, it->first);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            pending.clear();
            wipe = false;
            dropKept();
            if (!path.empty()) durable::wrote();
            if (failing) log::info("settings: writes reach " + path + " again");
            failing = false;
            return;
        }
        failure = readOnly ? std::string("the store is read-only") : sqlite3_errmsg(db);
        if (db && sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        nextTry = SteadyClock::now() + kRetryDelay;
        if (!failing)
            log::error("settings: writes did not reach " + name() + " (" + failure +
                       "); they are kept in memory and tried again");
        failing = true;
    }

    void change(std::string_view key, std::optional<Stored> v) {
        changedSinceExitSave = true;
        if (v)
            values.insert_or_assign(std::string(key), *v);
        else if (auto it = values.find(key); it != values.end())
            values.erase(it);
        pending.insert_or_assign(std::string(key), std::move(v));
        const bool wasFailing = failing;
        // While earlier writes wait for a retry, this one joins them so that order is kept.
        flush(!wasFailing);
        if (failing) ++failedWrites;
    }

    // The last save of a run: waits up to `busyMs` for a competing writer, and what still cannot
    // be written is kept beside the store for the next start, or reported as lost.
    size_t saveAtExit(int busyMs) {
        changedSinceExitSave = false;
        if (pending.empty() && !wipe) return 0;
        if (db) sqlite3_busy_timeout(db, busyMs);
        flush(true);
        if (db) sqlite3_busy_timeout(db, kWriteBusyMs);
        const size_t unsaved = pending.size() + (wipe ? 1 : 0);
        if (unsaved == 0) return 0;
        const std::string kept = path.empty() ? std::string() : keep();
        if (!kept.empty()) {
            log::error("settings: " + changes(unsaved) + " could not be written to " + name() +
                       " (" + failure + "); they are kept in " + kept + " for the next start");
            pending.clear();
            wipe = false;
            dropKept();
        } else {
            log::error("settings: " + changes(unsaved) + " could not be written to " + name() +
                       " (" + failure + ") nor kept beside it; they are lost");
        }
        return unsaved;
    }

    // Writes the pending changes into a new file beside the store; its name, or empty.
    std::string keep() {
        const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%020lld-%d", static_cast<long long>(stamp),
                      static_cast<int>(getpid()));
        const std::string file = path + std::string(kKeptSuffix) + suffix;
        sqlite3* out = nullptr;
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_open_v2(file.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK &&
                  sqlite3_exec(out, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(out, kTableSql, nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(out, wipe ? "PRAGMA user_version=1" : "PRAGMA user_version=0",
                               nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(out, kUpsertSql, -1, &st, nullptr) == SQLITE_OK;
        for (auto it = pending.begin(); ok && it != pending.end(); ++it)
            ok = stepUpsert(st, it->first, it->second ? &*it->second : nullptr,
                            it->second ? static_cast<int>(it->second->index()) : kKeptDeleted) ==
                 SQLITE_DONE;
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(out);
        if (ok) durable::wrote();
        if (ok) return file;
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return {};
    }

    // Takes up the changes that earlier runs kept beside the store, oldest first, and writes them.
    void takeKept() {
        namespace fs = std::filesystem;
        const fs::path store(path);
        const std::string prefix = store.filename().string() + std::string(kKeptSuffix);
        std::error_code ec;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(
                 store.parent_path().empty() ? fs::path(".") : store.parent_path(), ec))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        size_t taken = 0;
        for (const std::string& file : files) {
            sqlite3* in = nullptr;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_open_v2(file.c_str(), &in, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(in, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1) {
                values.clear();
                pending.clear();
                wipe = true;
            }
            sqlite3_finalize(st);
            st = nullptr;
            if (sqlite3_prepare_v2(in, "SELECT key, kind, value FROM settings", -1, &st, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    std::string key = textOf(st, 0);
                    std::optional<Stored> v = valueOf(st, 1);
                    if (v)
                        values.insert_or_assign(key, *v);
                    else
                        values.erase(key);
                    pending.insert_or_assign(std::move(key), std::move(v));
                    ++taken;
                }
                keptFiles.push_back(file);
            } else {
                log::warning("settings: unreadable kept changes in " + file + "; left as they are");
            }
            sqlite3_finalize(st);
            sqlite3_close(in);
        }
        if (keptFiles.empty()) return;
        log::info("settings: " + changes(taken) + " kept by an earlier run taken up");
        changedSinceExitSave = true;
        flush(true);
    }

    // The kept files whose changes have reached the store or a newer kept file.
    void dropKept() {
        for (const std::string& file : keptFiles) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
        keptFiles.clear();
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

SettingsStore::SettingsStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    std::string file = path.empty() ? ":memory:" : path;
    const Impl::Opened opened = impl_->open(file);
    if (opened == Impl::Opened::Ok) return;
    impl_->values.clear();
    // Only a damaged file is moved aside; one that cannot be opened at all is left as it is.
    if (opened == Impl::Opened::Corrupt && !path.empty()) {
        namespace fs = std::filesystem;
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::string aside = path + ".broken-" + std::to_string(stamp);
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            log::error("settings: store " + path + " is damaged and could not be moved aside (" +
                       ec.message() + "); keeping settings in memory for this run");
        } else {
            for (const char* suffix : {"-wal", "-shm"}) {
                std::error_code ignored;
                if (fs::exists(path + suffix, ignored))
                    fs::rename(path + suffix, aside + suffix, ignored);
            }
            log::warning("settings: store " + path + " was unusable; moved it to " + aside +
                         " and started a fresh store");
            if (impl_->open(file) == Impl::Opened::Ok) return;
            impl_->values.clear();
        }
    }
    log::error("settings: no usable store file; keeping settings in memory for this run");
    impl_->open(":memory:");
}

SettingsStore::~SettingsStore() = default;

int SettingsStore::getInt(std::string_view key, int def) const {
    const int* v = impl_->find<int>(key);
    return v ? *v : def;
}
float SettingsStore::getFloat(std::string_view key, float def) const {
    const float* v = impl_->find<float>(key);
    return v ? *v : def;
}
std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : std::string(def);
}
void SettingsStore::setInt(std::string_view key, int value) {
    impl_->change(key, Stored(value));
}
void SettingsStore::setFloat(std::string_view key, float value) {
    impl_->change(key, Stored(value));
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->change(key, Stored(std::string(value)));
}
bool SettingsStore::hasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}
std::optional<std::string> SettingsStore::valueText(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    if (auto* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&it->second)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", *f);
        return std::string(buf);
    }
    return std::get<std::string>(it->second);
}
void SettingsStore::deleteKey(std::string_view key) {
    impl_->change(key, std::nullopt);
}
void SettingsStore::deleteAll() {
    impl_->changedSinceExitSave = true;
    impl_->values.clear();
    impl_->pending.clear();
    impl_->wipe = true;
    impl_->flush(!impl_->failing);
}
void SettingsStore::save() {
    impl_->flush(true);
    // Writes are already committed; folding the journal back keeps the file self-contained.
    if (impl_->writable() && !impl_->failing) impl_->exec("PRAGMA wal_checkpoint(PASSIVE)", true);
}
void SettingsStore::flush() {
    impl_->flush(false);
}
size_t SettingsStore::saveAtExit(int busyMs) {
    return impl_->saveAtExit(busyMs);
}
bool SettingsStore::isReadOnly() const {
    return impl_->readOnly;
}
// A commit is a write that reached the disk only once its file is durable (in the browser, once
// it reached IndexedDB).
int SettingsStore::failedWrites() const {
    return impl_->failedWrites + (impl_->path.empty() ? 0 : durable::failed());
}
size_t SettingsStore::unsavedChanges() const {
    const int notDurable = impl_->path.empty() ? 0 : durable::pending();
    return impl_->pending.size() + (impl_->wipe ? 1 : 0) + static_cast<size_t>(notDurable);
}
const std::string& SettingsStore::path() const {
    return impl_->path;
}

namespace {
SettingsStore& store() {
    return Engine::current().settings();
}
}  // namespace

int Settings::getInt(std::string_view key, int def) {
    return store().getInt(key, def);
}
float Settings::getFloat(std::string_view key, float def) {
    return store().getFloat(key, def);
}
std::string Settings::getString(std::string_view key, std::string_view def) {
    return store().getString(key, def);
}
void Settings::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
void Settings::setFloat(std::string_view key, float value) {
    store().setFloat(key, value);
}
void Settings::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
}
bool Settings::hasKey(std::string_view key) {
    return store().hasKey(key);
}
void Settings::deleteKey(std::string_view key) {
    store().deleteKey(key);
}
void Settings::deleteAll() {
    store().deleteAll();
}
void Settings::save() {
    store().save();
}

}  // namespace eng
