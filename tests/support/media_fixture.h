// Scenarios with generated media files: a started host, a temporary
// directory for the files, and clips that are given back before the leak
// check.
#pragma once

#include "support/host_fixture.h"

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <string>
#include <vector>

class MediaTest : public HostTest {
protected:
    void TearDown() override {
        for (ClipId clip : clips_) HostDisposeClip(clip);
        clips_.clear();
        HostTest::TearDown();
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(kv::WriteBytesToFile(path, bytes)) << path;
        return path;
    }

    // The media information the host reads for the file, and its error code.
    HostErr Probe(const std::string& path, MediaInfo* info) {
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
        if (file == 0) return -1;
        HostErr err = HostGetMediaInfo(file, info, 1);
        HostReleaseFileRef(file);
        return err;
    }

    // A clip of the whole file, given back at the end of the test.
    ClipId ClipOf(const std::string& path) {
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
        EXPECT_NE(file, 0) << path;
        int32_t markers[12];
        for (int32_t& m : markers) m = -1;
        markers[0] = 0;
        markers[1] = 600;
        ClipId clip = HostCreateClip(file, markers);
        EXPECT_NE(clip, 0) << path;
        if (clip) clips_.push_back(clip);
        return clip;
    }

    // A clip of a colour matte whose settings hold the colour.
    ClipId ColourClip(COLORREF colour) {
        FileRef file = HostOpenFileRef("colour", 0x1234, 0, kTypeCOLR);
        EXPECT_NE(file, 0);
        int32_t markers[12];
        for (int32_t& m : markers) m = -1;
        markers[0] = 0x400000;
        markers[1] = 0x400000 + 600;
        ClipId clip = HostCreateClip(file, markers);
        EXPECT_NE(clip, 0);
        if (!clip) return 0;
        clips_.push_back(clip);
        HostClipRecord* record = HostGetClipRecord(clip);
        record->settings[0] = GetRValue(colour);
        record->settings[1] = GetGValue(colour);
        record->settings[2] = GetBValue(colour);
        return clip;
    }

    TempDir dir_;
    std::vector<ClipId> clips_;
};
