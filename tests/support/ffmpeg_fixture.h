// Scenarios with media made at test time by the ffmpeg program's own
// encoders: tiny files (64 x 48, half a second) in the test's directory, and
// damaged copies of them.
#pragma once

#include "support/media_fixture.h"

#include <kelvarin/media_cache.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The encoders' arguments after the inputs: a test picture of 64 x 48 at 10
// frames a second and a 440 Hz tone at 22,050 Hz, both half a second long.
inline const char* kPictureInput = "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.5";
inline const char* kToneInput = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5";

inline bool HaveFfmpegProgram() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// Runs ffmpeg with the arguments, writing path; false when it failed.
inline bool Encode(const std::string& arguments, const std::string& path) {
    std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FfmpegMediaTest : public MediaTest {
protected:
    void SetUp() override {
        if (!HaveFfmpegProgram()) GTEST_SKIP() << "the ffmpeg program is not installed";
        MediaTest::SetUp();
        kv::ResetMediaStats();
    }

    // A file made with ffmpeg in the test's directory (the test fails when it cannot be made).
    std::string Make(const std::string& name, const std::string& arguments) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(Encode(arguments, path)) << name << ": " << arguments;
        return path;
    }
    std::string MakeMovie(const std::string& name, const std::string& codecs) {
        return Make(name, std::string(kPictureInput) + " " + kToneInput + " " + codecs + " -shortest");
    }
    std::string MakeSound(const std::string& name, const std::string& codecs) {
        return Make(name, std::string(kToneInput) + " " + codecs);
    }

    // The disk cache's files.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(cacheHome_.path() + "/h-proj/media", error))
            files.push_back(e.path().string());
        return files;
    }
};
