// The HIDE handler's clip commands, each on the clip p1:
//
//   146  Rename: the host's rename dialog (kClipNameDialog); an empty name gives
//        the clip back its file's name. Kept in the library (CNAM chunk).
//   81   The mark changed (the module toggled it): the rows redraw, the name
//        in the marked font. Kept in the library (attribute bit 0).
//   73   Properties: a dialog of what the host knows of the clip and its file,
//        its times in the host's time format, as the viewer shows them.
//   131  Clip speed (p2 the window's frame rate): the speed in percent, with
//        the clip's length at that rate and speed. Kept in the library.
//   75   Opens the clip's media file in the desktop's default application.
//
// None of them is undoable (the module's undo keeps its trees, not the host's
// clip records); each change marks every document that lists the clip
// modified (window message 26), so a save keeps it, and the construction
// (COMP 26) draws the clip's uses again.
#include "handlers/handlers.h"

#include "core/clips.h"
#include "core/dialogs.h"
#include "core/file_refs.h"
#include "data/tables.h"
#include "host/host_state.h"
#include "host/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

constexpr int kSpeedField = 10;
constexpr int kSpeedLengthText = 12;
constexpr int16_t kMinSpeed = 1;
constexpr int16_t kMaxSpeed = 10000;

// Every module window that lists the clip redraws it and marks its document modified; the construction draws its
// uses of the clip again, under the clip's name.
void TellWindowsClipChanged(ClipId clip) {
    for (HWND w : ModuleWindows()) {
        if (IsModuleWindow(w)) HostSendWindowMessage(w, kMsgClipChanged, clip, 0, 0, 0);
    }
    HostSendHandlerMessage(kTypeCOMP, kMsgClipChanged, clip, 0, 0, 0);
}

std::string ClipName(ClipId clip) {
    char name[32];
    HostGetClipName(clip, name, nullptr);
    return name;
}

// ---------------------------------------------------------------------------
// Rename
// ---------------------------------------------------------------------------
struct RenameRun {
    std::string name;
};

BOOL RenameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<RenameRun*>(GetWindowLong(dialog, GWL_USERDATA));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLong(dialog, GWL_USERDATA, lParam);
        run = reinterpret_cast<RenameRun*>(lParam);
        SetDlgItemText(dialog, kDialogPathField, run->name.c_str());
        SendDlgItemMessage(dialog, kDialogPathField, EM_LIMITTEXT, kClipNameLimit, 0);
        SendDlgItemMessage(dialog, kDialogPathField, EM_SETSEL, 0, MAKELONG(0, -1));
        SetFocus(GetDlgItem(dialog, kDialogPathField));
        HostCenterDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            char typed[256];
            GetDlgItemText(dialog, kDialogPathField, typed, sizeof typed);
            run->name = typed;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int16_t RenameClipByDialog(ClipId clip) {
    if (!HostGetClipRecord(clip)) return 0;
    RenameRun run{ClipName(clip)};
    if (RunHostDialog(kClipNameDialog, 0, RenameProc, reinterpret_cast<LPARAM>(&run)) != IDOK) return 0;
    std::string before = ClipName(clip);
    RenameClip(clip, run.name.c_str());
    if (ClipName(clip) != before) TellWindowsClipChanged(clip);
    return 1;
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------
std::string CodeText(TypeCode code) {
    char text[5];
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(code >> (24 - 8 * i));
        text[i] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    text[4] = 0;
    return text;
}

std::string FormatName(TypeCode code) {
    for (const HostFormatNameEntry& e : FormatNames()) {
        if (!e.classEntry && e.key == code) return std::string(e.name, strnlen(e.name, sizeof e.name));
    }
    return CodeText(code);
}

constexpr int16_t kSecondsFormat = 2;

}  // namespace

std::vector<ClipFact> ClipFacts(ClipId clip) {
    std::vector<ClipFact> facts;
    const HostClipRecord* r = HostGetClipRecord(clip);
    if (!r) return facts;
    const HostClipRecord record = *r;
    const HostFileInfo* info = FileInfo(record.fileRef);
    MediaInfo media{};
    if (info) media = info->media;
    HostGetMediaInfo(record.fileRef, &media, 0);
    const std::string path = FilePath(record.fileRef);
    char text[320];
    auto add = [&](const char* label, std::string value) { facts.push_back({label, std::move(value)}); };

    std::string name = ClipName(clip);
    if (record.clipNumber) name += " " + std::to_string(record.clipNumber);
    add("Name", name);
    add("File", path.empty() ? "(no file on disk)" : path);
    add("Type", info ? CodeText(info->fileType) : "-");
    add("Format", media.format ? FormatName(media.format) : "-");
    if (record.flags & kClipHasVideo) {
        std::snprintf(text, sizeof text, "%d x %d, %u bits", media.frameRect[2] - media.frameRect[0],
                      media.frameRect[3] - media.frameRect[1], media.colourDepth);
        add("Picture", text);
        std::snprintf(text, sizeof text, "%.2f frames per second", media.videoRate100 / 100.0);
        add("Frame rate", media.videoRate100 ? text : "-");
    } else {
        add("Picture", "none");
        add("Frame rate", "-");
    }
    // Times as the viewer and the windows show them; the length also to the millisecond.
    if (TimeFormat() == kSecondsFormat || record.length < 0) {
        add("Length", TimeInFormat(record.length));
    } else {
        std::snprintf(text, sizeof text, "%s (%.3f s)", TimeInFormat(record.length).c_str(), record.length / 600.0);
        add("Length", text);
    }
    if (record.flags & kClipHasAudio) {
        // The rate is 16.16 fixed point.
        std::snprintf(text, sizeof text, "%u Hz, %s, %d bits", media.sampleRate >> 16,
                      media.audioFlags & kAudioStereo ? "stereo" : "mono", media.audioFlags & kAudio16Bit ? 16 : 8);
        add("Sound", text);
    } else {
        add("Sound", "none");
    }
    add("In", TimeInFormat(record.markers[0]));
    add("Out", TimeInFormat(record.markers[1]));
    add("Speed", std::to_string(record.speed ? record.speed : 100) + "%");
    add("Mark", HostGetClipMark(clip) ? "marked" : "not marked");
    struct stat st{};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(st.st_size));
        add("File size", text);
        std::tm local{};
        localtime_r(&st.st_mtime, &local);
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        add("Modified", text);
    } else {
        add("File size", "-");
        add("Modified", path.empty() ? "-" : "the file is missing");
    }
    add("Used", std::to_string(ClipReferences(clip)) + (ClipReferences(clip) == 1 ? " time" : " times"));
    return facts;
}

namespace {

BOOL PropertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto clip = static_cast<ClipId>(lParam);
        std::vector<ClipFact> facts = ClipFacts(clip);
        for (size_t i = 0; i < facts.size() && i < kClipFactRows; ++i) {
            SetDlgItemText(dialog, kClipFactLabel + static_cast<int>(i), (facts[i].label + ":").c_str());
            SetDlgItemText(dialog, kClipFactValue + static_cast<int>(i), facts[i].value.c_str());
        }
        std::string title = "Properties of " + ClipName(clip);
        SetWindowText(dialog, title.c_str());
        HostCenterDialog(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, static_cast<int>(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Speed
// ---------------------------------------------------------------------------
struct SpeedRun {
    ClipId clip;
    int16_t frameRate;
    int16_t speed;
};

void ShowSpeedLength(HWND dialog, const SpeedRun& run, int speed) {
    char text[160] = "A speed from 1 to 10000 percent.";
    if (speed >= kMinSpeed && speed <= kMaxSpeed) {
        int32_t frames = HostGetClipDuration(run.clip, run.frameRate);
        int64_t played = int64_t{frames} * 100 / speed;
        std::snprintf(text, sizeof text, "%d frames at %d frames per second play as %lld frames.", frames,
                      run.frameRate, static_cast<long long>(played));
    }
    SetDlgItemText(dialog, kSpeedLengthText, text);
}

BOOL SpeedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<SpeedRun*>(GetWindowLong(dialog, GWL_USERDATA));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLong(dialog, GWL_USERDATA, lParam);
        run = reinterpret_cast<SpeedRun*>(lParam);
        SetDlgItemInt(dialog, kSpeedField, static_cast<UINT>(run->speed), FALSE);
        ShowSpeedLength(dialog, *run, run->speed);
        SendDlgItemMessage(dialog, kSpeedField, EM_SETSEL, 0, MAKELONG(0, -1));
        SetFocus(GetDlgItem(dialog, kSpeedField));
        HostCenterDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        if (wParam == kSpeedField && HIWORD(lParam) == EN_CHANGE) {
            BOOL ok = FALSE;
            UINT typed = GetDlgItemInt(dialog, kSpeedField, &ok, FALSE);
            ShowSpeedLength(dialog, *run, ok ? static_cast<int>(typed) : 0);
            return TRUE;
        }
        if (wParam == IDOK) {
            BOOL ok = FALSE;
            UINT typed = GetDlgItemInt(dialog, kSpeedField, &ok, FALSE);
            if (!ok || typed < static_cast<UINT>(kMinSpeed) || typed > static_cast<UINT>(kMaxSpeed)) {
                HostBeep();
                return TRUE;
            }
            run->speed = static_cast<int16_t>(typed);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int16_t SetSpeedByDialog(ClipId clip, int16_t frameRate) {
    HostClipRecord* r = HostGetClipRecord(clip);
    if (!r) return 0;
    SpeedRun run{clip, frameRate > 0 ? frameRate : Host().globals.projectFrameRate,
                 static_cast<int16_t>(r->speed ? r->speed : 100)};
    if (RunHostDialog(kClipSpeedDialog, 0, SpeedProc, reinterpret_cast<LPARAM>(&run)) != IDOK) return 0;
    r = HostGetClipRecord(clip);
    if (!r || r->speed == static_cast<uint16_t>(run.speed)) return 1;
    r->speed = static_cast<uint16_t>(run.speed);
    TellWindowsClipChanged(clip);
    return 1;
}

// ---------------------------------------------------------------------------
// Open in the desktop's default application
// ---------------------------------------------------------------------------
// The program runs with the path as its one argument, through no shell, in a
// process of its own that the host does not wait for (a grandchild, so that
// no zombie is left behind). The host reports only what it can see: that no
// process could be made.
bool Launch(const std::string& program, const std::string& path) {
    std::vector<char> programText(program.begin(), program.end());
    programText.push_back(0);
    std::vector<char> pathText(path.begin(), path.end());
    pathText.push_back(0);
    char* argv[] = {programText.data(), pathText.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int16_t OpenMediaFile(ClipId clip) {
    if (!HostGetClipRecord(clip)) return 0;
    const std::string path = FilePath(HostGetClipFile(clip));
    if (path.empty() || !HostFileExists(path.c_str(), 0, 0, 0)) {
        HostAlertWithText(0, 0, kOpenMediaAlertStrings, kMediaNotOnDisk, 0, 0,
                          path.empty() ? ClipName(clip).c_str() : path.c_str());
        return 0;
    }
    const std::string& program = Host().options.openProgram;
    RecordHostCall("OpenMediaFile", clip);
    if (program.empty() || !Launch(program, path)) {
        HostAlertWithText(0, 0, kOpenMediaAlertStrings, kMediaNotHanded, 0, 0, path.c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int16_t RunClipCommand(const HandlerMessage& m) {
    auto clip = static_cast<ClipId>(m.p1);
    switch (m.code) {
    case kMsgRenameClip: return RenameClipByDialog(clip);
    case kMsgClipMarkChanged:
        if (HostGetClipRecord(clip)) TellWindowsClipChanged(clip);
        return 0;
    case kMsgOpenClip:
        if (!HostGetClipRecord(clip)) return 0;
        RunHostDialog(kClipPropertiesDialog, 0, PropertiesProc, static_cast<LPARAM>(clip));
        return 1;
    case kMsgClipTiming: return SetSpeedByDialog(clip, static_cast<int16_t>(m.p2));
    case kMsgClipSound: return OpenMediaFile(clip);
    default: return 0;
    }
}

}  // namespace kv
