/*
 * Points the cache and state folders at temporary directories before the host starts, and closes
 * the module windows before the leak check so that they do not count as leaks.
 */
#include "support/host_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

void HostTest::SetUp() {
    setenv("XDG_CACHE_HOME", cacheHome_.path().c_str(), 1);
    setenv("XDG_STATE_HOME", stateHome_.path().c_str(), 1);
    options_.moveBlocksOnResize = moveBlocks_;
    ASSERT_TRUE(kv::StartHost(options_));
    baseline_ = kv::TakeCensus();
}

void HostTest::TearDown() {
    for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
    EXPECT_EQ(kv::LeakReport(baseline_), "");
    kv::StopHost();
    w16::ClearDialogScripts();
    w16::ClearInput();
}

std::string BuildTreePath(const std::string& relative) {
    std::string path = HPROJ_BINARY_DIR;
    path += '/';
    path += relative;
    return path;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hproj-XXXXXX").string();
    // mkdtemp writes the final name into the buffer itself; on failure path_ stays empty and the
    // destructor removes nothing.
    char* made = mkdtemp(tmpl.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
