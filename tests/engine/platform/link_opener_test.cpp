// Handing links to the desktop: xdg-open's own output stays off the terminal, and a link the
// desktop does not take is one warning that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/link_opener.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// A desktop whose xdg-open is the given shell script (none: there is no xdg-open at all).
class LinkLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        log::clearCaptured();
        log::setConsoleLevel(LogLevel::Warning);
        const char* display = std::getenv("DISPLAY");
        const char* path = std::getenv("PATH");
        savedDisplay_ = display ? display : "";
        savedPath_ = path ? path : "";
        setenv("DISPLAY", ":99", 1);
        setenv("PATH", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        if (savedDisplay_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        log::setConsoleLevel(LogLevel::Error);
    }
    void installXdgOpen(const std::string& body) {
        const fs::path file = fs::path(dir_.path()) / "xdg-open";
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    // Reaps until the launcher has ended (at most a few seconds of real time).
    void reapAll(LinkOpener& links) {
        for (int i = 0; i < 500; ++i) {
            links.reap();
            if (log::count("link: the desktop") > 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    TempDir dir_;
    std::string savedDisplay_, savedPath_;
};

TEST_F(LinkLaunch, ALinkTheDesktopCannotTakeIsOneLineNamingIt) {
    const char* url = "https://example.com/page";
    struct Case {
        const char* name;
        const char* script;  // null: no xdg-open on the path
        const char* warning;
    };
    const Case cases[] = {
        {"no xdg-open", nullptr, "link: cannot hand https://example.com/page to the desktop"},
        {"xdg-open fails",
         "echo 'xdg-open: no method available for opening' >&2; echo noise; exit 3",
         "link: the desktop did not open https://example.com/page (xdg-open ended with status 3)"},
        {"xdg-open succeeds", "echo noise; echo more >&2; exit 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(fs::path(dir_.path()) / "xdg-open");
        if (c.script) installXdgOpen(c.script);
        log::clearCaptured();
        testing::internal::CaptureStderr();
        {
            LinkOpener links(true);
            EXPECT_TRUE(links.open(url));
            if (c.script) reapAll(links);
            if (!c.warning) {
                // Give the launcher time to end, then collect it.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                links.reap();
            }
        }
        std::string terminal = testing::internal::GetCapturedStderr();
        if (c.warning) {
            EXPECT_EQ(log::count(c.warning), 1) << terminal;
            EXPECT_EQ(terminal.find("noise"), std::string::npos) << terminal;
            EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
        } else {
            EXPECT_EQ(terminal, "");
        }
    }
}

}  // namespace
}  // namespace eng::test
