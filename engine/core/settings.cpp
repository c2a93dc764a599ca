#include "engine/core/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
using Stored = std::variant<int, float, std::string>;
using SteadyClock = std::chrono::steady_clock;

// Opening and loading may wait for another process's write; a write from the frame may not.
constexpr int kOpenBusyMs = 2000;
constexpr int kWriteBusyMs = 4;
// After a write that did not reach the disk, the next try waits this long (a later frame).
constexpr auto kRetryDelay = std::chrono::milliseconds(500);

std::string textOf(sqlite3_stmt* st, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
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

    ~Impl() { close(); }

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
        const int check = quickCheck();
        if (check == SQLITE_NOTADB || check == SQLITE_CORRUPT) {
            close();
            return Opened::Corrupt;
        }
        if (!readOnly &&
            !exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT "
                  "NULL, value ANY) STRICT",
                  true))
            log::warning(std::string("settings: cannot create the table in ") + file + ": " +
                         sqlite3_errmsg(db));
        if (!readOnly && !exec("PRAGMA synchronous=NORMAL", true))
            log::warning(std::string("settings: cannot set the sync of ") + file + ": " +
                         sqlite3_errmsg(db));
        if (!load() && readOnly) loadImmutable(file);
        if (!readOnly) prepare();
        sqlite3_busy_timeout(db, kWriteBusyMs);
        if (readOnly && file != ":memory:")
            log::warning(
                "settings: store " + file +
                " is read-only; it is kept as it is and changes in this run stay in memory");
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

    bool load() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr) !=
            SQLITE_OK) {
            log::warning(std::string("settings: unreadable table: ") + sqlite3_errmsg(db));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = textOf(st, 0);
            switch (sqlite3_column_int(st, 1)) {
                case KindInt:
                    values[key] = sqlite3_column_int(st, 2);
                    break;
                case KindFloat:
                    values[key] = floatOf(st, 2);
                    break;
                default:
                    values[key] = textOf(st, 2);
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            log::warning(std::string("settings: read error: ") + sqlite3_errmsg(db));
        return rc == SQLITE_DONE;
    }

    // A read-only store in journal mode WAL cannot be read where its shared-memory file cannot be
    // made (a folder the process may not write). Read as immutable it still gives what the last
    // clean close left in the main file.
    bool loadImmutable(const std::string& file) {
        close();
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
        uri += "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            close();
            return false;
        }
        values.clear();
        return load();
    }

    // SQLite turns a NaN into NULL, so floats that are not numbers are kept as their 4 bytes.
    static float floatOf(sqlite3_stmt* st, int column) {
        if (sqlite3_column_type(st, column) == SQLITE_BLOB &&
            sqlite3_column_bytes(st, column) == 4) {
            float f;
            std::memcpy(&f, sqlite3_column_blob(st, column), 4);
            return f;
        }
        return static_cast<float>(sqlite3_column_double(st, column));
    }

    void prepare() {
        if (sqlite3_prepare_v2(
                db,
                "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, value=excluded.value",
                -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove, nullptr) !=
                SQLITE_OK)
            log::warning(std::string("settings: cannot prepare writes: ") + sqlite3_errmsg(db));
    }

    bool writable() const { return db && upsert && remove && !readOnly; }

    int stepUpsert(const std::string& key, const Stored& v) {
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            if (std::isnan(*f))
                sqlite3_bind_blob(upsert, 3, f, 4, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(upsert, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc;
    }

    int stepRemove(const std::string& key) {
        sqlite3_reset(remove);
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        return rc;
    }

    // Writes every pending change in one transaction. On failure nothing is lost: the changes
    // stay pending for a later frame's flush, and the first failure of a run of them is logged.
    void flush(bool force) {
        if (pending.empty() && !wipe) return;
        if (!writable() || (!force && SteadyClock::now() < nextTry)) return;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && wipe)
            rc = sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            rc = it->second ? stepUpsert(it->first, *it->second) : stepRemove(it->first);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            pending.clear();
            wipe = false;
            if (failing) log::info("settings: writes reach " + path + " again");
            failing = false;
            return;
        }
        const std::string reason = sqlite3_errmsg(db);
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        nextTry = SteadyClock::now() + kRetryDelay;
        if (!failing)
            log::error("settings: writes did not reach " +
                       (path.empty() ? std::string("the store") : path) + " (" + reason +
                       "); they are kept in memory and tried again");
        failing = true;
    }

    void change(std::string_view key, std::optional<Stored> v) {
        if (v)
            values.insert_or_assign(std::string(key), *v);
        else if (auto it = values.find(key); it != values.end())
            values.erase(it);
        pending.insert_or_assign(std::string(key), std::move(v));
        if (!writable()) {
            if (db) ++failedWrites;  // read-only: it stays in memory for this run
            return;
        }
        const bool wasFailing = failing;
        // While earlier writes wait for a retry, this one joins them so that order is kept.
        flush(!wasFailing);
        if (failing) ++failedWrites;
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
bool SettingsStore::isReadOnly() const {
    return impl_->readOnly;
}
int SettingsStore::failedWrites() const {
    return impl_->failedWrites;
}
size_t SettingsStore::unsavedChanges() const {
    return impl_->pending.size() + (impl_->wipe ? 1 : 0);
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
