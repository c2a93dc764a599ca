/*
 * Puts a layer over SQLite's default file system that can refuse writes, or growth beyond a set
 * number of bytes. Each open file is a `File` header with the real file behind it in the same
 * block, and calls reach the real methods through `kFileMethods`, the ones that change or map a
 * file after a look at the shared `disk` state. In full mode growth is charged by `take` and
 * credited by `giveBack`. A `FaultyDisk` has to exist before the connections it should affect are
 * opened, and outlive them.
 */
#include "support/faulty_disk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace eng::test {
namespace {

enum class Mode { Healthy, Full, ReadOnly };

// One disk per test process; a forked child inherits it, as a second player on the same disk.
struct DiskState {
    Mode mode = Mode::Healthy;
    // Bytes by which files may still grow, counted in full mode alone.
    int64_t room = 0;
    sqlite3_vfs* real = nullptr;
};
DiskState disk;

// `base` has to stay first, because SQLite's file pointer is cast straight to `File`. The real
// file begins right after this struct, which is where `real` points.
struct File {
    sqlite3_file base;
    std::string* path;  // owned; for the shared-memory file's size
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* fileOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// A missing file counts as 0 bytes, so its first growth is charged in full.
int64_t sizeOnDisk(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// Takes `grow` bytes of the room left, or says there is none.
bool take(int64_t grow) {
    // Rewriting in place or shrinking passes even with no room left. Growth is all or nothing:
    // with room for 100, taking 60 leaves 40, and a further 50 is refused and still leaves 40.
    if (disk.mode != Mode::Full || grow <= 0) return true;
    if (grow > disk.room) return false;
    disk.room -= grow;
    return true;
}

void giveBack(int64_t bytes) {
    if (disk.mode == Mode::Full && bytes > 0) disk.room += bytes;
}

int fileClose(sqlite3_file* f) {
    File* file = fileOf(f);
    int rc = file->real()->pMethods->xClose(file->real());
    // SQLite releases the file's memory without running C++ destructors, so the string is deleted
    // by hand.
    delete file->path;
    file->path = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    return fileOf(f)->real()->pMethods->xRead(fileOf(f)->real(), buf, amt, off);
}
int fileWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    sqlite3_file* real = fileOf(f)->real();
    // The mode is checked at each write, so a file opened writable earlier is refused too.
    if (disk.mode == Mode::ReadOnly) return SQLITE_IOERR_WRITE;
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    // Charges just the part past the present end: 4096 bytes at offset 8192 in a file of 10000 end
    // at 12288 and take 2288.
    if (!take(off + amt - size)) return SQLITE_FULL;
    return real->pMethods->xWrite(real, buf, amt, off);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 to) {
    sqlite3_file* real = fileOf(f)->real();
    if (disk.mode == Mode::ReadOnly) return SQLITE_IOERR_TRUNCATE;
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    // Truncating to a larger size is growth and is charged. The two differences have opposite
    // signs, so at most one of `take` and `giveBack` changes the room.
    if (!take(to - size)) return SQLITE_FULL;
    giveBack(size - to);
    return real->pMethods->xTruncate(real, to);
}
int fileSync(sqlite3_file* f, int flags) {
    return fileOf(f)->real()->pMethods->xSync(fileOf(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return fileOf(f)->real()->pMethods->xFileSize(fileOf(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return fileOf(f)->real()->pMethods->xLock(fileOf(f)->real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return fileOf(f)->real()->pMethods->xUnlock(fileOf(f)->real(), level);
}
int fileCheckLock(sqlite3_file* f, int* out) {
    return fileOf(f)->real()->pMethods->xCheckReservedLock(fileOf(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return fileOf(f)->real()->pMethods->xFileControl(fileOf(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return fileOf(f)->real()->pMethods->xSectorSize(fileOf(f)->real());
}
int fileDevice(sqlite3_file* f) {
    return fileOf(f)->real()->pMethods->xDeviceCharacteristics(fileOf(f)->real());
}
// The shared-memory index is a file beside the database too: it cannot be made on a read-only
// disk, nor grown on a full one.
int fileShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
    File* file = fileOf(f);
    if (disk.mode == Mode::ReadOnly) return SQLITE_CANTOPEN;
    if (extend) {
        const std::string shm = *file->path + "-shm";
        // Regions count from 0: region 1 of 32768 bytes needs a file of 65536, and if 32768 are on
        // disk already, the other 32768 are charged.
        const int64_t need = int64_t(region + 1) * regionSize;
        if (!take(need - sizeOnDisk(shm))) return SQLITE_IOERR_SHMSIZE;
    }
    return file->real()->pMethods->xShmMap(file->real(), region, regionSize, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return fileOf(f)->real()->pMethods->xShmLock(fileOf(f)->real(), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    fileOf(f)->real()->pMethods->xShmBarrier(fileOf(f)->real());
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return fileOf(f)->real()->pMethods->xShmUnmap(fileOf(f)->real(), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    *out = nullptr;  // no memory map: every read goes through xRead
    (void)f, (void)off, (void)amt;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    (void)f, (void)off, (void)p;
    return SQLITE_OK;
}

// Entries are matched by position, so their order must be that of `sqlite3_io_methods`. Version 3
// is what makes SQLite look at the shared-memory and fetch entries.
const sqlite3_io_methods kFileMethods = {
    3,           fileClose,      fileRead,      fileWrite,   fileTruncate,   fileSync,   fileSize,
    fileLock,    fileUnlock,     fileCheckLock, fileControl, fileSectorSize, fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap,  fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = fileOf(f);
    // SQLite calls `xClose` only on a file whose methods are set. They stay null until the real
    // open succeeds, and the path is allocated only then, so a failed open leaves nothing to free.
    file->base.pMethods = nullptr;
    file->path = nullptr;
    // An existing file asked for as writable is opened read-only instead of failing. A missing
    // one, or a temporary one without a name, cannot be opened because it would have to be
    // created.
    if (disk.mode == Mode::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        struct stat st {};
        if (!name || stat(name, &st) != 0) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = disk.real->xOpen(disk.real, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->path = new std::string(name ? name : "");
    file->base.pMethods = &kFileMethods;
    return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (disk.mode == Mode::ReadOnly) return SQLITE_IOERR_DELETE;
    // The size has to be read before the file is gone, and is credited only if the delete
    // succeeds.
    const int64_t size = sizeOnDisk(name);
    int rc = disk.real->xDelete(disk.real, name, syncDir);
    if (rc == SQLITE_OK) giveBack(size);
    return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = disk.real->xAccess(disk.real, name, flags, out);
    // Questions about existence keep the real answer; only the one about write access becomes no.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && disk.mode == Mode::ReadOnly)
        *out = 0;
    return rc;
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return disk.real->xFullPathname(disk.real, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return disk.real->xDlOpen(disk.real, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    disk.real->xDlError(disk.real, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return disk.real->xDlSym(disk.real, lib, sym);
}
void vfsDlClose(sqlite3_vfs*, void* lib) {
    disk.real->xDlClose(disk.real, lib);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return disk.real->xRandomness(disk.real, n, out);
}
int vfsSleep(sqlite3_vfs*, int us) {
    return disk.real->xSleep(disk.real, us);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return disk.real->xCurrentTime(disk.real, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return disk.real->xGetLastError(disk.real, n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return disk.real->xCurrentTimeInt64(disk.real, out);
}

}  // namespace

FaultyDisk::FaultyDisk() : vfs_(new sqlite3_vfs{}) {
    disk = DiskState{};
    // Looked up before this layer is registered as the default. Afterwards the lookup would return
    // the layer itself, and its calls would recurse without end.
    disk.real = sqlite3_vfs_find(nullptr);
    // Version 2 adds `xCurrentTimeInt64`; the later system call members stay null.
    vfs_->iVersion = 2;
    // SQLite allocates this many bytes per file, enough for the header and the real file behind
    // it.
    vfs_->szOsFile = static_cast<int>(sizeof(File)) + disk.real->szOsFile;
    vfs_->mxPathname = disk.real->mxPathname;
    vfs_->zName = "faulty-disk";
    vfs_->xOpen = vfsOpen;
    vfs_->xDelete = vfsDelete;
    vfs_->xAccess = vfsAccess;
    vfs_->xFullPathname = vfsFullPathname;
    vfs_->xDlOpen = vfsDlOpen;
    vfs_->xDlError = vfsDlError;
    vfs_->xDlSym = vfsDlSym;
    vfs_->xDlClose = vfsDlClose;
    vfs_->xRandomness = vfsRandomness;
    vfs_->xSleep = vfsSleep;
    vfs_->xCurrentTime = vfsCurrentTime;
    vfs_->xGetLastError = vfsGetLastError;
    vfs_->xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no file system use it.
    sqlite3_vfs_register(vfs_, 1);
}

FaultyDisk::~FaultyDisk() {
    // Unregistered before it is freed, so that SQLite's list never holds a dangling pointer.
    sqlite3_vfs_unregister(vfs_);
    delete vfs_;
    disk = DiskState{};
}

void FaultyDisk::fill(int64_t bytes) {
    disk.mode = Mode::Full;
    // Replaces what was left of an earlier fill, it does not add to it.
    disk.room = bytes;
}
void FaultyDisk::makeReadOnly() {
    disk.mode = Mode::ReadOnly;
}
void FaultyDisk::heal() {
    // The old `room` stays but is ignored until the next `fill` sets it anew.
    disk.mode = Mode::Healthy;
}

}  // namespace eng::test
