// The fixture every scenario runs in: a started host (blocks move on every
// resize, so a stale pointer is caught), and at the end a leak check that
// nothing of the scenario is left alive.
#pragma once

#include <gtest/gtest.h>
#include <kelvarin/host.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <string>

// A temporary directory for one test, removed at its end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options for the host this test starts; change them in the test's SetUp before HostTest::SetUp.
    kv::HostOptions options_;
    // Blocks move on every resize unless a test of very large lists turns it off.
    bool moveBlocks_ = true;
    kv::Census baseline_;
    // The host's disk cache of decoded media lives here for the test (XDG_CACHE_HOME).
    TempDir cacheHome_;
    // The user's state folder (XDG_STATE_HOME): where a save keeps its copy when a library's folder takes none.
    TempDir stateHome_;
};

// A path inside the build tree, e.g. "bin/h-proj.kvx".
std::string BuildTreePath(const std::string& relative);

