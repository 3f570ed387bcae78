// Running the built kvhost from a test: its exit status, standard output and
// standard error.
#pragma once

#include "support/host_fixture.h"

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
    command += ShellQuoted(std::string(HPROJ_BINARY_DIR) + "/bin/kvhost");
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(capture.file("out")) + " 2>" + ShellQuoted(capture.file("err"));
    KvhostResult result;
    int raw = std::system(command.c_str());
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = FileText(capture.file("out"));
    result.err = FileText(capture.file("err"));
    return result;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
