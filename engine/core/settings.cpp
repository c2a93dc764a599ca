#include "engine/core/settings.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
using Stored = std::variant<int, float, std::string>;
}  // namespace

struct SettingsStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    // Mirror of the table: reads never touch the disk.
    std::map<std::string, Stored, std::less<>> values;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            log::error(std::string("settings: ") + (err ? err : "error") + " in " + sql);
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    bool open(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            log::warning("settings: cannot open " + file + ": " + sqlite3_errmsg(db));
            close();
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        // WAL with NORMAL sync: each committed write survives a crash or kill of the process.
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
            !integrityOk() ||
            !exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT "
                  "NULL, value ANY) STRICT") ||
            !load() || !prepare()) {
            close();
            return false;
        }
        return true;
    }

    bool integrityOk() {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        if (!ok) log::warning("settings: integrity check failed for " + path);
        return ok;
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
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            switch (sqlite3_column_int(st, 1)) {
                case KindInt: values[key] = sqlite3_column_int(st, 2); break;
                case KindFloat: values[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
                default: {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    values[key] = std::string(text ? text : "");
                }
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) log::warning(std::string("settings: read error: ") + sqlite3_errmsg(db));
        return rc == SQLITE_DONE;
    }

    bool prepare() {
        return sqlite3_prepare_v2(db,
                                  "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, "
                                  "value=excluded.value",
                                  -1, &upsert, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove,
                                  nullptr) == SQLITE_OK;
    }

    void write(std::string_view key, const Stored& v) {
        values.insert_or_assign(std::string(key), v);
        if (!db) return;
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v))
            sqlite3_bind_int(upsert, 3, *i);
        else if (auto* f = std::get_if<float>(&v))
            sqlite3_bind_double(upsert, 3, *f);
        else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(upsert) != SQLITE_DONE)
            log::error("settings: write of '" + std::string(key) + "' failed: " + sqlite3_errmsg(db));
    }

    void erase(std::string_view key) {
        auto it = values.find(key);
        if (it != values.end()) values.erase(it);
        if (!db) return;
        sqlite3_reset(remove);
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(remove) != SQLITE_DONE)
            log::error("settings: delete of '" + std::string(key) + "' failed: " + sqlite3_errmsg(db));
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
    if (impl_->open(file)) return;
    if (!path.empty()) {
        namespace fs = std::filesystem;
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::string aside = path + ".broken-" + std::to_string(stamp);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
        log::warning("settings: store " + path + " was unusable; moved it to " + aside +
                     " and started a fresh store");
        impl_->values.clear();
        if (impl_->open(file)) return;
    }
    log::error("settings: no usable store file; keeping settings in memory for this run");
    impl_->values.clear();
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
void SettingsStore::setInt(std::string_view key, int value) { impl_->write(key, value); }
void SettingsStore::setFloat(std::string_view key, float value) { impl_->write(key, value); }
void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->write(key, std::string(value));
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
void SettingsStore::deleteKey(std::string_view key) { impl_->erase(key); }
void SettingsStore::deleteAll() {
    impl_->values.clear();
    if (impl_->db) impl_->exec("DELETE FROM settings");
}
void SettingsStore::save() {
    // Writes are already committed; folding the journal back keeps the file self-contained.
    if (impl_->db) impl_->exec("PRAGMA wal_checkpoint(PASSIVE)");
}
const std::string& SettingsStore::path() const { return impl_->path; }

namespace {
SettingsStore& store() { return Engine::current().settings(); }
}  // namespace

int Settings::getInt(std::string_view key, int def) { return store().getInt(key, def); }
float Settings::getFloat(std::string_view key, float def) { return store().getFloat(key, def); }
std::string Settings::getString(std::string_view key, std::string_view def) {
    return store().getString(key, def);
}
void Settings::setInt(std::string_view key, int value) { store().setInt(key, value); }
void Settings::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Settings::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
}
bool Settings::hasKey(std::string_view key) { return store().hasKey(key); }
void Settings::deleteKey(std::string_view key) { store().deleteKey(key); }
void Settings::deleteAll() { store().deleteAll(); }
void Settings::save() { store().save(); }

}  // namespace eng
