// qv-adserver's configuration file: read up to the size of a small text and refused beyond it,
// so that a wrong path (a device, a huge file) ends at once with a line that says why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "source_paths.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ServerRun {
    int status = -1;  // the exit status; -1 when it did not end in time
    std::string err;
};

// qv-adserver with `args` in the folder `dir` (where a server that started keeps its state),
// given a few seconds to end; its standard error.
ServerRun runServer(const std::vector<std::string>& args, const std::string& dir) {
    const std::string errFile = dir + "/err.txt";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::freopen(errFile.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv{const_cast<char*>(QV_ADSERVER_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QV_ADSERVER_PROGRAM, argv.data());
        _exit(127);
    }
    ServerRun run;
    int wstatus = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &wstatus, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(AdServerConfigFile, AnEndlessHugeOrWrongFileIsRefusedAtOnceSayingWhy) {
    eng::test::TempDir dir;
    const std::string sparse = dir.path() + "/sparse.json";
    std::ofstream(sparse).put('{');
    fs::resize_file(sparse, std::uintmax_t{8} << 30);
    const std::string wrongKey = dir.path() + "/key.json";
    std::ofstream(wrongKey) << R"({"replys": {}})";
    struct Case {
        std::string file;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "cannot read /dev/zero: holds more than 1048576 bytes"},
        {sparse, "sparse.json: holds more than 1048576 bytes"},
        {dir.path(), "a folder, not a file"},
        {dir.path() + "/absent.json", "absent.json: no such file"},
        // A file within the size is handed to the server, which says what it holds wrong.
        {wrongKey, "replys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ServerRun run = runServer({"--http", "--config", c.file}, dir.path());
        EXPECT_EQ(run.status, 1) << "it did not end, or ended otherwise: " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

}  // namespace
