// The one way tests make a clip of a file without probing it: a synthetic file
// the host knows by name and identity (or, with identity 0, the file at that
// path), of type COLR unless asked otherwise.
#pragma once

#include <gtest/gtest.h>
#include <kelvarin/host.h>

#include <string>

// Whether the clip's in and out points are set (0 and 600) or left unmarked.
enum class ClipMarks { InAndOut, None };

// The clip holds the one file reference, which the caller hands on (to a record, or gives up).
inline ClipId SyntheticClip(const std::string& name, int32_t identity, ClipMarks marks = ClipMarks::InAndOut,
                            TypeCode type = kTypeCOLR) {
    FileRef file = HostOpenFileRef(name.c_str(), identity, 0, type);
    EXPECT_NE(file, 0) << name;
    int32_t markers[12];
    for (int32_t& m : markers) m = -1;
    if (marks == ClipMarks::InAndOut) {
        markers[0] = 0;
        markers[1] = 600;
    }
    ClipId clip = HostCreateClip(file, markers);
    EXPECT_NE(clip, 0) << name;
    return clip;
}
