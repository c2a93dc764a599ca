/*
 * Exercises a SQLite-backed settings store, then the engine's clock, random source and Euler-angle
 * conversion. The store tests share one pattern: write through one store object, end or obstruct
 * it (close, kill, lock, full or read-only disk), then open another store on the same path. The
 * second object matters because a store also answers reads from changes it has not yet written, so
 * only a fresh one shows what reached the disk. Steps that change process-wide state, such as
 * limits, user ids or a kill, run in forked children. Checks on messages read a captured log that
 * has to be cleared before the run being judged.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "engine/core/settings.h"
#include "support/engine_fixture.h"
#include "support/faulty_disk.h"

namespace eng::test {
namespace {

// A float's bits (libc++ 14, the web build's library, has no std::bit_cast).
uint32_t bitsOf(float f) {
    uint32_t bits;
    // Copying the bytes is the defined way to view a float as an integer; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A numbered key ("s3"), appended: `"s" + std::to_string(i)` is misread by GCC's -Wrestrict
// in a release build.
std::string numbered(const char* prefix, size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own directory and
// starts with no settings.db. The path is stable within a test, which is what lets several stores
// be opened on the same file in turn or at once.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The captured log outlives a single test, so without this a message from an earlier test
    // could satisfy contains() or upset count().
    void SetUp() override { log::clearCaptured(); }
    std::string file() const { return dir.path() + "/settings.db"; }
    TempDir dir;
};

TEST_F(SettingsStoreTest, TypedValuesReadBackAndOtherTypesReadAsMissing) {
    {
        SettingsStore s(file());
        s.setInt("i", -7);
        s.setFloat("f", 0.25f);
        s.setString("s", "3");
        s.setString("empty", "");
        EXPECT_EQ(s.getInt("i"), -7);
        EXPECT_EQ(s.getFloat("i", 9.f), 9.f) << "an int is not a float";
        EXPECT_EQ(s.getInt("s", 1), 1) << "the string '3' is not an int";
        EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
        // Replaces the float 0.25 stored under the same key. After reopening, getInt gives 4 and
        // getFloat falls back to -1, so the old float must not linger beside the new int.
        s.setInt("f", 4);  // a key may change its type
    }
    SettingsStore again(file());
    EXPECT_EQ(again.getInt("i"), -7);
    EXPECT_EQ(again.getInt("f"), 4);
    EXPECT_FLOAT_EQ(again.getFloat("f", -1), -1);
    EXPECT_EQ(again.getString("s"), "3");
    // An empty string is a stored value, distinct from a missing key; getString alone could not
    // tell the two apart.
    EXPECT_TRUE(again.hasKey("empty"));
    again.deleteKey("i");
    EXPECT_FALSE(again.hasKey("i"));
    again.deleteAll();
    EXPECT_FALSE(again.hasKey("s"));
    // Opened while the previous store is still alive, so the deletion must already be on disk and
    // not wait for that store to close.
    SettingsStore third(file());
    EXPECT_FALSE(third.hasKey("s"));
}

TEST_F(SettingsStoreTest, WritesSurviveTheWriterBeingKilled) {
    // The pipe tells the parent when the child has finished writing. Killing on a timer instead
    // could hit the child midway, and missing keys would then prove nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore s(file());
        for (int i = 0; i < 500; ++i) s.setInt(std::string("k").append(std::to_string(i)), i * 3);
        s.setString("last", "written");
        char c = 'x';
        (void)!write(ready[1], &c, 1);
        for (;;) pause();  // killed here, without closing the store
    }
    char c;
    // Blocks until the child sends its byte, which happens only after its last setString has
    // returned.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save anything:
    // what is read below was written by the set calls themselves.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died from a signal and did not exit normally, which could have
    // closed the store.
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore s(file());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(s.getInt(std::string("k").append(std::to_string(i)), -1), i * 3) << i;
    EXPECT_EQ(s.getString("last"), "written");
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideAndAFreshStoreUsed) {
    // The temporary stream is closed at the end of this statement, so all 4096 bytes are in the
    // file before the store opens it. They do not start with SQLite's header, so the file cannot
    // be read as a database.
    std::ofstream(file()) << std::string(4096, 'Z');
    SettingsStore s(file());
    EXPECT_TRUE(log::contains("was unusable; moved it to"));
    s.setInt("fresh", 1);
    EXPECT_EQ(s.getInt("fresh"), 1);
    bool asideExists = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("settings.db.broken-") == 0) asideExists = true;
    EXPECT_TRUE(asideExists) << "the old file is kept, not deleted";
    // Shows that the replacement store is a real file under the original name and not just values
    // held in memory.
    SettingsStore reopened(file());
    EXPECT_EQ(reopened.getInt("fresh"), 1);
}

TEST_F(SettingsStoreTest, StringsWithNulAndOddFloatsRoundTrip) {
    // The explicit lengths are needed because building a string from a bare literal stops at the
    // first NUL: "a\0b" would become "a". The last entry is not valid UTF-8, so strings have to be
    // kept as raw bytes.
    const std::string strings[] = {std::string("a\0b", 3), std::string(1, '\0'), "", "tail\0",
                                   "\xff\xfe"};
    const float floats[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            -0.f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            0.1f};
    {
        SettingsStore s(file());
        for (size_t i = 0; i < std::size(strings); ++i) s.setString(numbered("s", i), strings[i]);
        for (size_t i = 0; i < std::size(floats); ++i) s.setFloat(numbered("f", i), floats[i]);
        // The key itself holds a NUL; its length of 8 counts k, e, y, the NUL and "with". Cut at
        // the NUL it would be stored as "key".
        s.setString(std::string("key\0with", 8), "nul key");
    }
    SettingsStore again(file());
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(again.getString(numbered("s", i)), strings[i]) << i;
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float back = again.getFloat(numbered("f", i), 7.f);
        // Compares bits because == would mislead both ways: NaN never equals itself, while -0.f
        // equals 0.f even if the sign was lost.
        EXPECT_EQ(bitsOf(back), bitsOf(floats[i])) << i << ": " << back;
    }
    EXPECT_EQ(again.getString(std::string("key\0with", 8)), "nul key");
}

// Another process holds the write lock: writes return at once, are reported and counted, stay
// readable, and reach the disk at a later flush once the lock is gone.
TEST_F(SettingsStoreTest, WritesWhileLockedAreKeptAndRetried) {
    SettingsStore s(file());
    // Stored before the lock is taken, so that the later deleteKey has a row on disk to remove.
    s.setInt("before", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything, and holds it until
    // COMMIT. A plain BEGIN would take no lock until its first statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.setInt("progress", 5);
    s.setString("name", "x");
    s.deleteKey("before");
    // Two sets and one delete: a deletion that cannot be written counts as a failed write and as
    // an unsaved change, just like a set.
    EXPECT_EQ(s.failedWrites(), 3);
    EXPECT_EQ(s.unsavedChanges(), 3u);
    EXPECT_EQ(s.getInt("progress"), 5) << "the run still sees its writes";
    EXPECT_EQ(log::count("writes did not reach"), 1) << "logged once, not per write";
    EXPECT_TRUE(log::contains("database is locked"));
    s.flush();
    EXPECT_EQ(s.unsavedChanges(), 3u) << "still locked";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    s.flush();
    EXPECT_EQ(s.unsavedChanges(), 0u);
    // Opened while s is still alive, so these values come from the file and not from the memory of
    // s.
    SettingsStore next(file());
    EXPECT_EQ(next.getInt("progress"), 5);
    EXPECT_EQ(next.getString("name"), "x");
    EXPECT_FALSE(next.hasKey("before"));
}

// Runs `body` in a child process; its answer is the exit code (0: all held).
int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // The body's locals are destroyed when it returns, before _exit runs. _exit then skips the
    // exit handlers and static destructors inherited from the test process. Test failures recorded
    // in the child would not reach the parent, so the body reports through its number.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and yields 100, which keeps a crash apart from
    // the small codes the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// The disk fills up mid-play: no write is lost once there is room again.
TEST_F(SettingsStoreTest, DiskFullLosesNoWrite) {
    {
        // The inner scope closes this store before the fork; an open SQLite connection must not be
        // carried into a child process.
        SettingsStore s(file());
        s.setInt("start", 1);
    }
    const int failed = inChild([&] {
        SettingsStore s(file());
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With
        // it ignored, the write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        // Only the soft limit is lowered, so the process can raise it again later without
        // privileges. The limit applies to each file: 123 values of 2000 bytes are 246000 bytes,
        // well past 65536, so some writes must fail.
        full.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &full);
        for (int i = 0; i < 123; ++i)
            s.setString(numbered("k", i), std::string(2000, char('a' + i % 26)));
        // Codes: 1 means the limit never bit, 2 that the failure was not logged, 3 that changes
        // were still unsaved after room returned.
        if (s.failedWrites() == 0) return 1;
        if (!log::contains("writes did not reach")) return 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        s.save();
        return s.unsavedChanges() == 0 ? 0 : 3;
    });
    EXPECT_EQ(failed, 0);
    SettingsStore s(file());
    for (int i = 0; i < 123; ++i)
        ASSERT_EQ(s.getString(numbered("k", i)), std::string(2000, char('a' + i % 26))) << i;
}

// A returning player's keys: the age and consent answers and some progress.
const std::map<std::string, int> kReturning = {
    {"QVAVerification", 1980}, {"QVGDPRset", 1}, {"QVmyAgeSelection", 1}, {"ItemCollected-3", 1}};

// The store is closed on return, so a run that follows finds these keys in the file as an earlier
// session would have left them.
void storeReturning(const std::string& file) {
    SettingsStore s(file);
    for (auto& [key, value] : kReturning) s.setInt(key, value);
}

// Runs `players` processes on one store at once, each writing its own keys and a shared one.
void playTogether(const std::string& file, int players) {
    std::vector<pid_t> children;
    for (int p = 0; p < players; ++p) {
        const pid_t child = fork();
        if (child == 0) {
            {
                // This scope ends the store before _exit, which runs no destructors.
                SettingsStore s(file);
                for (int i = 0; i < 150; ++i) {
                    // Builds keys such as "p1-7" for player 1 and i = 7. The temporary string
                    // behind c_str() lives until the end of the full statement, so the pointer
                    // stays valid during the inner call.
                    s.setInt(numbered(numbered("p", p).append("-").c_str(), i), i);
                    s.setInt("shared", p);
                    s.flush();
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    // Waits for every child, so no writer is still active when the caller checks the file.
    for (pid_t child : children) waitpid(child, nullptr, 0);
}

// Leaves out "shared": its final value depends on which player wrote last, so no fixed value can
// be expected.
std::map<std::string, int> playersKeys(int players) {
    std::map<std::string, int> keys;
    for (int p = 0; p < players; ++p)
        for (int i = 0; i < 150; ++i) keys[numbered(numbered("p", p).append("-").c_str(), i)] = i;
    return keys;
}

// What the store does under another writer, several players and a full or read-only disk; in
// every case the keys that a later, healthy start reads are checked.
TEST_F(SettingsStoreTest, NoWriteIsLostSilentlyUnderContentionOrABadDisk) {
    // One scenario. The cases fill these fields by position, so their order matters. An empty
    // before means the run starts on a fresh folder. A null line means the run must end with
    // nothing unsaved and no write error logged; otherwise something must remain unsaved and that
    // line must appear.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> before;
        // The run; what it must read and the changes its last save could not write.
        std::function<size_t(const std::string&, FaultyDisk&)> run;
        std::map<std::string, int> after;
        std::vector<const char*> absent;
        const char* line;  // an error line the run must log, or none
    };
    const Case cases[] = {
        {"another process holds the write lock through the run",
         storeReturning,
         [](const std::string& file, FaultyDisk&) -> size_t {
             sqlite3* other = nullptr;
             sqlite3_open(file.c_str(), &other);
             sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
             size_t unsaved = 0;
             {
                 // The store is destroyed before the other connection commits, so the lock
                 // outlasts the whole run and its changes cannot reach the database. They must be
                 // kept elsewhere and applied by the next start, the deletion included.
                 SettingsStore s(file);
                 s.setInt("QVGDPRset", 0);
                 s.setInt("ItemCollected-4", 1);
                 s.deleteKey("ItemCollected-3");
                 unsaved = s.saveAtExit(200);
             }
             sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             return unsaved;
         },
         {{"QVAVerification", 1980}, {"QVGDPRset", 0}, {"ItemCollected-4", 1}},
         {"ItemCollected-3"},
         "are kept in"},
        {"two players on one folder",
         nullptr,
         [](const std::string& file, FaultyDisk&) -> size_t {
             playTogether(file, 2);
             return 0;
         },
         playersKeys(2),
         {},
         nullptr},
        {"four players on one folder",
         nullptr,
         [](const std::string& file, FaultyDisk&) -> size_t {
             playTogether(file, 4);
             return 0;
         },
         playersKeys(4),
         {},
         nullptr},
        {"a full disk at the start of a returning player's run",
         storeReturning,
         [](const std::string& file, FaultyDisk& disk) -> size_t {
             disk.fill();
             SettingsStore s(file);
             // Existing keys must stay readable although nothing can be written. ADD_FAILURE
             // records a miss and lets the loop go on to the other keys.
             for (auto& [key, value] : kReturning)
                 if (s.getInt(key, -1) != value) ADD_FAILURE() << key << " unread";
             s.setInt("ItemCollected-5", 1);
             s.setInt("ItemCollected-6", 1);
             return s.saveAtExit(200);
         },
         kReturning,
         {"ItemCollected-5", "ItemCollected-6"},
         "they are lost"},
        {"a disk that fills up mid-run on a fresh folder",
         nullptr,
         [](const std::string& file, FaultyDisk& disk) -> size_t {
             disk.fill(200 * 1024);
             SettingsStore s(file);
             // Overwrites the same 60 keys five times, 300 writes in all, so the live data does
             // not grow with the rounds. The last round (round = 4) decides the result: key7 ends
             // as 4 * 100 + 7 = 407.
             for (int round = 0; round < 5; ++round)
                 for (int i = 0; i < 60; ++i) s.setInt(numbered("key", i), round * 100 + i);
             return s.saveAtExit(200);
         },
         [] {
             std::map<std::string, int> keys;
             for (int i = 0; i < 60; ++i) keys[numbered("key", i)] = 400 + i;
             return keys;
         }(),
         {},
         nullptr},
        {"a read-only disk",
         storeReturning,
         [](const std::string& file, FaultyDisk& disk) -> size_t {
             disk.makeReadOnly();
             SettingsStore s(file);
             for (auto& [key, value] : kReturning)
                 if (s.getInt(key, -1) != value) ADD_FAILURE() << key << " unread";
             // Overwrites a stored 1. As the change is lost, the next start must read 1 again,
             // which is why the expected map is the unchanged kReturning.
             s.setInt("QVGDPRset", 0);
             s.setInt("ItemCollected-7", 1);
             return s.saveAtExit(200);
         },
         kReturning,
         {"ItemCollected-7"},
         "they are lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string file = folder.path() + "/settings.db";
        if (c.before) c.before(file);
        // Cleared after the preparation, so that only messages from the run itself are counted.
        log::clearCaptured();
        size_t unsaved = 0;
        {
            // The disk object lives only for the run: preparation comes before it and the checking
            // store opens after it is gone, so faults apply to neither.
            FaultyDisk disk;
            unsaved = c.run(file, disk);
        }
        if (c.line) {
            EXPECT_GT(unsaved, 0u);
            EXPECT_TRUE(log::contains(c.line));
            EXPECT_EQ(log::count("writes did not reach"), 1) << "reported once, not per write";
        } else {
            EXPECT_EQ(unsaved, 0u);
            EXPECT_EQ(log::count("could not be written"), 0);
        }
        SettingsStore s(file);
        std::map<std::string, int> stored;
        // A missing key is entered as -1, a value no case expects, so comparing whole maps reports
        // missing and wrong keys together.
        for (auto& [key, value] : c.after) stored[key] = s.getInt(key, -1);
        EXPECT_EQ(stored, c.after);
        for (const char* key : c.absent) EXPECT_FALSE(s.hasKey(key)) << key;
        for (auto& e : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(e.path().filename().string().find("unsaved"), std::string::npos)
                << "kept changes are taken up by the next start: " << e.path();
    }
}

// The journal is folded back as the run goes: many single writes leave it small.
TEST_F(SettingsStoreTest, TheJournalStaysSmallOverManyWrites) {
    SettingsStore s(file());
    for (int i = 0; i < 400; ++i) s.setInt(numbered("key", i % 60), i);
    // Measured while the store is open, because SQLite removes the -wal file when the last
    // connection closes cleanly and file_size throws if there is none. With SQLite's default
    // 4096-byte pages, 400 separate commits would take over 1.6 MB if the log were never reused.
    EXPECT_LE(std::filesystem::file_size(file() + "-wal"), 64u * 1024);
}

// A store the process may not write is read, kept as it is and said to be read-only; it is
// never moved aside as if it were damaged.
TEST_F(SettingsStoreTest, ReadOnlyStoreIsKeptAndRead) {
    {
        SettingsStore s(file());
        s.setInt("progress", 12);
        s.setString("name", "egg");
    }
    namespace fs = std::filesystem;
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The directory loses write permission too, since SQLite creates its journal files beside the
    // database. Read and execute stay for others, so the unprivileged child can still enter and
    // read.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const int failed = inChild([&] {
        // Root writes anything: read as a user who may not.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 1;
        SettingsStore s(file());
        if (!s.isReadOnly()) return 2;
        if (s.getInt("progress") != 12 || s.getString("name") != "egg") return 3;
        if (!log::contains("is read-only")) return 4;
        s.setInt("progress", 13);
        // The new value 13 is visible within this run only, and counts as one failed write and one
        // unsaved change.
        if (s.getInt("progress") != 13 || s.failedWrites() != 1 || s.unsavedChanges() != 1)
            return 5;
        return 0;
    });
    // Gives the owner write access to the directory again, without which its files could not be
    // removed.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(failed, 0);
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
    SettingsStore s(file());
    // Still 12: the child's 13 existed only in its own memory.
    EXPECT_EQ(s.getInt("progress"), 12);
    EXPECT_EQ(s.getString("name"), "egg");
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
    SettingsStore s(file());
    // If keys were pasted into the statement text, the quote would end the literal and the rest
    // would run as SQL. Reading "other" back shows that the table survived.
    const std::string evil = "x'); DROP TABLE settings; --";
    s.setString(evil, "v");
    s.setInt("other", 2);
    SettingsStore again(file());
    EXPECT_EQ(again.getString(evil), "v");
    EXPECT_EQ(again.getInt("other"), 2);
}

class TimeAndRandom : public EngineTest {};

TEST_F(TimeAndRandom, VirtualClockTimeScaleAndFrameCount) {
    frames(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    EXPECT_EQ(Time::frameCount(), 60);
    // The scale affects only what follows: 60 more frames of 1/60 s add 0.5 s of scaled time (1.0
    // to 1.5) but a full second of unscaled time (1.0 to 2.0).
    Time::setTimeScale(0.5f);
    frames(60);
    EXPECT_NEAR(Time::time(), 1.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 1 / 120.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.0, 1e-6);
    EXPECT_NEAR(Time::smoothDeltaTime(), 1 / 120.0, 1e-4);
}

TEST_F(TimeAndRandom, RangesAndSeeding) {
    RandomSource a(42), b(42);
    bool sawMin = false, sawMaxFloat = false;
    for (int i = 0; i < 20000; ++i) {
        int v = a.range(0, 3);
        ASSERT_EQ(v, b.range(0, 3)) << "the same seed gives the same sequence";
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an integer range is excluded";
        sawMin |= v == 0;
        float f = a.range(0.f, 1.f);
        // The result is not needed, but the draw is: b must consume as many values as a, or the
        // next integer comparison would be out of step.
        b.range(0.f, 1.f);
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        // With evenly spread values about one draw in 1000 passes 0.999, so 20000 rounds should
        // give around 20 hits.
        sawMaxFloat |= f > 0.999f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxFloat) << "the upper bound of a float range is reachable";
    // Equal bounds return that bound, even for integers, where the upper bound is otherwise
    // excluded.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_FLOAT_EQ(a.range(2.f, 2.f), 2.f);
}

TEST_F(TimeAndRandom, EulerAnglesRoundTripInTheZXYConvention) {
    // -90 + 360 gives x = 270, looking straight along the vertical axis. There, turns about y and
    // z merge, so the angles that come back may differ from those put in.
    const glm::vec3 cases[] = {{0, 0, 0},  {30, 0, 0},          {0, 45, 0},
                               {0, 0, 60}, {-90 + 360, 160, 0}, {20, 200, 310}};
    for (const glm::vec3& e : cases) {
        glm::vec3 back = quatToEuler(eulerToQuat(e));
        glm::quat q1 = eulerToQuat(e), q2 = eulerToQuat(back);
        // Compares rotations, not angles, since several angle triples describe one rotation. The
        // absolute value is needed because q and -q are the same rotation, with a dot product of
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: (90, 90, 0) takes forward (z) to down (-y), then leaves it.
    glm::vec3 f = eulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.y, -1, 1e-5);
    glm::vec3 r = eulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(r.x, 1, 1e-5) << "a turn of +90 about y takes forward to the right";
}

}  // namespace
}  // namespace eng::test
