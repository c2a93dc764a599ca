#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include <csignal>

#include "engine/core/application.h"
#include "engine/platform/device.h"
#include "engine/platform/platform.h"
#include "services/qv_save.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so
// compare with non-empty content when existence matters.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The emulated device with the app installed: its external and private folders' parents exist.
class QVSaveTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Storage paths are asked for after the platform is installed. Only the parents of both
        // folders are created, which leaves making the "files" folders to the code under test.
        eng::installPlatform(engine());
        const std::string& id = eng::Application::identifier();
        external = eng::Device::storagePath("/storage/emulated/0/Android/data/" + id + "/files");
        privateDir = eng::Device::storagePath("/data/data/" + id + "/files");
        ASSERT_FALSE(external.empty());
        fs::create_directories(fs::path(external).parent_path());
        fs::create_directories(fs::path(privateDir).parent_path());
    }
    std::string external, privateDir;
};

TEST_F(QVSaveTest, FirstCallBuildsTheTreeAndAnswersTheBaseForOtherCategories) {
    // "shopspot" has no folder of its own, so the answer is the base itself, yet the whole tree is
    // still built.
    EXPECT_EQ(QVSave::createdirectories("shopspot"), external);
    EXPECT_EQ(QVSave::cachedDir.get(), external);
    for (const char* sub : {"bn", "it", "as", "ap", "vo", "pp"})
        EXPECT_TRUE(fs::is_directory(external + "/qv_sys_media/" + sub)) << sub;
    EXPECT_TRUE(fs::is_regular_file(external + "/qv_sys_media/.nomedia"));
    EXPECT_EQ(fs::file_size(external + "/qv_sys_media/.nomedia"), 0u);
    // No probe file is left behind by the writability test.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(external)) ++entries;
    // The single entry is qv_sys_media.
    EXPECT_EQ(entries, 1);
}

TEST_F(QVSaveTest, CategoriesMapToTheirFolders) {
    const std::pair<const char*, const char*> cases[] = {
        {"appspot", "/qv_sys_media/as"},
        {"interstitial", "/qv_sys_media/it"},
        {"video", "/qv_sys_media/vo"},
        {"appposter", "/qv_sys_media/ap"},
        {"banner", "/qv_sys_media/bn"},
        {"prepostad", "/qv_sys_media/pp"},
        {"AppSpot", ""},
        {"", ""},
        {"shopspot", ""},
    };
    for (auto [category, suffix] : cases)
        EXPECT_EQ(QVSave::createdirectories(category), external + suffix) << category;
}

TEST_F(QVSaveTest, SecondCallKeepsTheFirstBase) {
    fs::remove_all(fs::path(external).parent_path());
    EXPECT_EQ(QVSave::createdirectories("prepostad"), privateDir + "/qv_sys_media/pp");
    // The external folder becomes usable again, but the private base was cached by the first call.
    // Switching now would split the cached files over two trees.
    fs::create_directories(fs::path(external).parent_path());
    EXPECT_EQ(QVSave::createdirectories("prepostad"), privateDir + "/qv_sys_media/pp");
}

// An unusable external folder leaves the private one as the base.
TEST_F(QVSaveTest, PrivateFolderTakenWhenExternalIsUnusable) {
    const fs::path parent = fs::path(external).parent_path();
    struct Case {
        const char* name;
        std::function<bool()> breakIt;  // false: this case cannot be made here
    };
    const Case cases[] = {
        {"parent missing", [&] { return fs::remove_all(parent) > 0; }},
        {"folder is a file",
         [&] {
             fs::create_directories(parent);
             std::ofstream(external) << "x";
             return fs::is_regular_file(external);
         }},
        {"parent read-only",
         [&] {
             fs::create_directories(parent);
             fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
             return ::geteuid() != 0;  // permissions do not bind the superuser
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::permissions(parent, fs::perms::owner_all, ec);
        fs::remove_all(parent);
        fs::create_directories(parent);
        if (!c.breakIt()) continue;
        QVSave::cachedDir = std::string();
        EXPECT_EQ(QVSave::persistentDataPathInternal(), privateDir);
        EXPECT_EQ(QVSave::createdirectories("appspot"), privateDir + "/qv_sys_media/as");
    }
    std::error_code ec;
    fs::permissions(parent, fs::perms::owner_all, ec);
}

// A device whose storage offers the app no folder is warned about once per run; a device with
// no file system of its own (a desktop or headless run) keeps its media in the data folder
// without a word.
TEST_F(QVSaveTest, NoUsableFolderFallsBackToTheDataFolder) {
    struct Case {
        const char* name;
        std::function<void()> removeFolders;
        int warnings;
    };
    const Case cases[] = {
        {"device storage without the app's folders",
         [&] {
             fs::remove_all(fs::path(external).parent_path());
             fs::remove_all(fs::path(privateDir).parent_path());
         },
         1},
        {"no device file system",
         [&] {
             for (auto& e : fs::directory_iterator(eng::Device::storageRoot()))
                 fs::remove_all(e.path());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::log::clearCaptured();
        QVSave::cachedDir = std::string();
        QVSave::_persistentDataPaths = std::vector<std::string>{};
        c.removeFolders();
        EXPECT_EQ(QVSave::persistentDataPathInternal(), "");
        EXPECT_EQ(QVSave::createdirectories("interstitial"), dir_.path() + "/qv_sys_media/it");
        EXPECT_EQ(QVSave::createdirectories("prepostad"), dir_.path() + "/qv_sys_media/pp");
        EXPECT_TRUE(fs::is_directory(dir_.path() + "/qv_sys_media/it"));
        EXPECT_EQ(eng::log::count("no usable folder on the device's storage"), c.warnings);
        EXPECT_EQ(QVSave::persistentDataPaths(), std::vector<std::string>{dir_.path()});
    }
}

TEST_F(QVSaveTest, SaveDataOverwritesAnExistingFileInTheSecondFolder) {
    // The order matters for the rest of the test: external comes first, so a plain new write would
    // go there.
    ASSERT_EQ(QVSave::persistentDataPaths(), (std::vector<std::string>{external, dir_.path()}));
    const fs::path second = fs::path(dir_.path()) / "qv_sys_media/pp/pread.jpg";
    fs::create_directories(second.parent_path());
    std::ofstream(second, std::ios::binary) << "old picture bytes";

    const std::vector<uint8_t> data{'n', 'e', 'w'};
    EXPECT_TRUE(QVSave::SaveData("qv_sys_media/pp/pread.jpg", data));
    // The file already exists in the second folder, so it is replaced there. A new copy in the
    // first folder would leave two versions of the same picture.
    EXPECT_EQ(readFile(second), "new");
    EXPECT_FALSE(fs::exists(external + "/qv_sys_media/pp/pread.jpg"));
    EXPECT_EQ(QVSave::GetPersistentFile("qv_sys_media/pp/pread.jpg"), second.string());
}

TEST_F(QVSaveTest, SaveDataWritesANewFileIntoTheFirstFolder) {
    // The zero byte shows that data is written by length and not as a C string; the expected
    // string is built with an explicit length of 5 for the same reason.
    const std::vector<uint8_t> data{1, 2, 3, 0, 4};
    EXPECT_EQ(QVSave::GetPersistentFile("qv_sys_media/it/a.jpg"), "");
    EXPECT_TRUE(QVSave::SaveData("qv_sys_media/it/a.jpg", data));
    EXPECT_EQ(readFile(external + "/qv_sys_media/it/a.jpg"), std::string("\1\2\3\0\4", 5));
    // The last argument is an index into the list of folders: 1 picks the data folder over the
    // external one.
    EXPECT_TRUE(QVSave::SaveData("qv_sys_media/it/b.jpg", data, 1));
    EXPECT_TRUE(fs::exists(dir_.path() + "/qv_sys_media/it/b.jpg"));
}

// A writer killed mid-write leaves the old picture or the whole new one under the file's name,
// never a truncated one that later runs would show; the next write takes over the part file.
TEST_F(QVSaveTest, KillMidWriteNeverLeavesAPartPicture) {
    const std::string relative = "qv_sys_media/it/big.jpg";
    const fs::path file = fs::path(external) / relative;
    fs::create_directories(file.parent_path());
    const std::string old = "old picture";
    std::ofstream(file, std::ios::binary) << old;
    const std::vector<uint8_t> big(64u << 20, 7);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)QVSave::SaveData(relative, big);
        _exit(0);
    }
    // Kill the writer once bytes of the new picture are on their way to the disk.
    std::error_code ec;
    for (int i = 0; i < 20000; ++i) {
        const auto partSize = fs::file_size(file.string() + ".part", ec);
        if ((!ec && partSize > 0) || fs::file_size(file, ec) != old.size()) break;
        usleep(100);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const auto size = fs::file_size(file, ec);
    EXPECT_FALSE(ec);
    EXPECT_TRUE(size == old.size() || size == big.size())
        << "a part picture of " << size << " bytes";
    if (size == old.size()) {
        EXPECT_EQ(readFile(file), old);
    }

    const std::vector<uint8_t> small{'n', 'e', 'w'};
    EXPECT_TRUE(QVSave::SaveData(relative, small));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

TEST_F(QVSaveTest, ServerFileNamesWithPathPartsAreRefused) {
    const std::pair<const char*, bool> names[] = {
        {"pread_1.jpg", true}, {"icon.png", true}, {"a/b.jpg", false}, {"..\\b.jpg", false},
        {"\\x.jpg", false},    {".", false},       {"..", false},      {"", false},
        {"..jpg", true},       {"/etc/x", false},
    };
    for (auto [name, ok] : names) EXPECT_EQ(QVSave::IsSafeFileName(name), ok) << name;
}

TEST_F(QVSaveTest, RelativePathsNeverLeaveTheCacheFolders) {
    const std::vector<uint8_t> data{'x'};
    // Two of the three ".." use up qv_sys_media and pp; the third would step out of the storage
    // folder. The absolute path is refused too, and lookups are held to the same rule as writes.
    EXPECT_FALSE(QVSave::SaveData("qv_sys_media/pp/../../../escape.jpg", data));
    EXPECT_FALSE(QVSave::SaveData("/escape.jpg", data));
    EXPECT_EQ(QVSave::GetPersistentFile("../settings.db"), "");
    EXPECT_FALSE(fs::exists(fs::path(external).parent_path().parent_path() / "escape.jpg"));
    EXPECT_FALSE(fs::exists(fs::path(dir_.path()).parent_path() / "escape.jpg"));
}

class QVSaveIosTest : public QVSaveTest {
    void configure(eng::EngineConfig& c) override { c.platform = eng::Platform::IPhonePlayer; }
};

// The folder tree is built on iOS as well; only the marker file depends on the platform.
TEST_F(QVSaveIosTest, NoMediaMarkerOnlyOnAndroid) {
    const std::string base = QVSave::createdirectories("shopspot");
    EXPECT_TRUE(fs::is_directory(base + "/qv_sys_media/pp"));
    EXPECT_FALSE(fs::exists(base + "/qv_sys_media/.nomedia"));
}

TEST_F(QVSaveTest, DebugLinesWhenSwitchedOn) {
    // Switched on before the call, because the lines are logged while the folders are being made.
    QVSave::onDebug = true;
    QVSave::createdirectories("banner");
    EXPECT_TRUE(eng::log::contains("QVSAVE " + external + "  trying to create folders"));
    EXPECT_TRUE(eng::log::contains("creating directory: " + external + "/qv_sys_media/bn"));
    EXPECT_FALSE(eng::log::contains("did not exist!")) << "the base was made by the path check";
}

}  // namespace
}  // namespace qv::test
