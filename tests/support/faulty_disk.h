#pragma once
// A disk for SQLite that fills up or turns read-only on demand, so tests can show what the
// settings store does on a full or read-only disk without root. While a `FaultyDisk` lives it is
// SQLite's default file system; it passes everything to the real one until told otherwise.
#include <cstdint>

struct sqlite3_vfs;

namespace eng::test {

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From now on files may grow by `bytes` in all before writes fail with "disk is full"
    // (0: full at once). Shrinking and deleting files gives the room back.
    void fill(int64_t bytes = 0);
    // No file may be created or written: files open read-only.
    void makeReadOnly();
    // Back to the real disk's behaviour.
    void heal();

private:
    sqlite3_vfs* vfs_;
};

}  // namespace eng::test
