// Running the built kvhost from a test: its exit status, standard output and
// standard error.
#pragma once

#include "support/host_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct KvhostResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs kvhost of the build tree with args, in directory cwd (empty: the current one).
inline KvhostResult RunKvhost(const std::vector<std::string>& args, const std::string& cwd = {}) {
    TempDir capture;
    std::string command;
    if (!cwd.empty()) command = "cd " + ShellQuoted(cwd) + " && ";
    command += ShellQuoted(BuildTreePath("bin/kvhost"));
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(capture.file("out")) + " 2>" + ShellQuoted(capture.file("err"));
    // The host's media cache stays in the build tree unless the test chose a place.
    if (!std::getenv("XDG_CACHE_HOME")) setenv("XDG_CACHE_HOME", BuildTreePath("test-cache").c_str(), 1);
    KvhostResult result;
    int raw = std::system(command.c_str());
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = FileText(capture.file("out"));
    result.err = FileText(capture.file("err"));
    return result;
}

// A test beside the sample library of `kvhost demo`, with scripts run on it.
class DemoSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KvhostResult demo = RunKvhost({"demo", dir_.path()});
        ASSERT_EQ(demo.status, 0) << demo.err;
    }
    // Writes a script beside the sample library and runs it.
    KvhostResult Run(const std::string& script) {
        std::ofstream(dir_.file("script.kvs")) << script;
        return RunKvhost({"run", dir_.file("script.kvs")});
    }
    TempDir dir_;
};

// Sets an environment variable (which kvhost inherits) for the scope, and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        if (had_) before_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, before_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string before_;
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A PNG's size from its header, and the size of the file; zeros when it is not a PNG.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    uintmax_t bytes = 0;
};

inline Picture InspectPng(const std::string& path) {
    Picture picture;
    std::string data = FileText(path);
    auto u32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3]));
    };
    if (data.size() > 24 && data.compare(1, 3, "PNG") == 0 && data.compare(12, 4, "IHDR") == 0) {
        picture.width = u32(16);
        picture.height = u32(20);
        picture.bytes = data.size();
    }
    return picture;
}
