// The clip viewer: the window the clip window's message 17 (and HIDE 17)
// opens on a clip. One viewer at a time; opening another clip reuses it.
//
//   picture   the frame shown at the playhead, decoded by the FFmpeg layer at
//             the file's own size and fitted into the window; for a sound
//             clip (p2 'sfil', or a clip without video) its waveform
//   strip     the clip's length with the in and out marks and the playhead
//   slider    the window's horizontal scroll bar: one step a frame
//   line      the playhead, the length, in and out, in the host's time
//             format (the module's windows show durations in it), and
//             whether it plays
//
// Keys: Space plays and pauses, Left and Right step a frame, Home and End go
// to the in and out marks (or the ends), I and O set the marks at the
// playhead (the clip's markers 0 and 1; the documents that list the clip are
// marked modified). Closing the window stops playback and frees the decoder.
#include "handlers/handlers.h"

#include "core/file_refs.h"
#include "core/window_list.h"
#include "host/host_state.h"
#include "host/journal.h"
#include "media/ffmpeg_reader.h"

#include <win16/headless.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <cstring>
#include <string>
#include <vector>

namespace kv {
namespace {

// Holds one static viewer and draws its clip as a picture or a waveform, with a strip, a scroll
// bar and a line of times. Keys, clicks and the public functions move the playhead through Show,
// which clamps the time, decodes the frame and asks for a repaint. Playback is driven from
// outside: AdvanceViewer moves the picture by elapsed time, while the audio thread takes samples
// through PullViewerSound. The two sides meet in the ViewerSound record, whose samples, position
// and playing flag are touched under its lock. OpenClipViewer takes a reference to the clip, and
// Release gives it back together with the decoder and the samples.
constexpr const char* kViewerClass = "KvViewer";
constexpr int kStripHeight = 14;
constexpr int kLineHeight = 20;
constexpr int kMargin = 4;
constexpr int kViewerWidth = 520;
constexpr int kViewerHeight = 420;
constexpr int32_t kTicks = 600;
constexpr COLORREF kPictureBackground = RGB(0, 0, 0);
constexpr COLORREF kStripColour = RGB(192, 192, 192);
constexpr COLORREF kMarkedColour = RGB(0, 0, 128);
constexpr COLORREF kPlayheadColour = RGB(255, 0, 0);

// What the desktop's audio thread reads: the clip's sound, where it plays
// and whether it does, under one lock.
struct ViewerSound {
    std::mutex lock;
    std::shared_ptr<const std::vector<int16_t>> samples;  // interleaved stereo
    int64_t frame = 0;  // the next sample frame to play
    bool playing = false;
    std::atomic<int64_t> delivered{0};  // sample frames of the clip handed to the device
    std::atomic<bool> attached{false};  // a device pulls the sound
};

ViewerSound& Sound() {
    static ViewerSound sound;
    return sound;
}

// The product is formed in 64 bits before the division, so long clips neither overflow nor lose
// the fraction of a second: 300 ticks give half of kViewerSoundRate.
int64_t SoundFrameOf(int32_t ticks) { return int64_t{ticks} * kViewerSoundRate / 600; }

struct Viewer {
    HWND window = 0;
    ClipId clip = 0;  // held (HostRetainClip) while shown
    bool sound = false;
    bool hasAudio = false;  // the clip has sound
    std::string path;
    FfmpegFrameDecoder* decoder = nullptr;
    RgbPicture frame;
    // Tells whether frame belongs to the current time. A failed decode clears it, and drawing then
    // skips the picture whatever frame still contains.
    bool haveFrame = false;
    int32_t length = 0;  // 1/600 s
    int rate = 30;
    int32_t time = 0;
    // The window side's own flag. ViewerSound has a second one for the audio thread, and
    // SetViewerPlaying, AdvanceViewer and Release set both.
    bool playing = false;
    int64_t playedMs = 0;  // since playback started at playStart
    int32_t playStart = 0;
};

Viewer& State() {
    static Viewer viewer;
    return viewer;
}

// At 30 frames a second a frame lasts 600 / 30 = 20 ticks. The result is at least 1 even for rates
// above 600, because other code divides by it.
int32_t FrameTicks(const Viewer& v) { return std::max(1, kTicks / std::max(1, v.rate)); }

// The last frame's start: the playhead never passes it.
int32_t LastTime(const Viewer& v) { return std::max(0, v.length - FrameTicks(v)); }

// Asks for the marker in 1/600 s, the unit of the playhead. Index 0 is the in mark and 1 the out
// mark; callers take a negative answer as a mark that is not set.
int32_t Marker(const Viewer& v, int16_t index) { return HostGetClipMarker(v.clip, index, kTicks); }

// The picture gets what the strip, the text line and two margins leave: a client height of 380
// gives 380 - 14 - 20 - 8 = 338. In a very low window the bottom stops at the top, so the height
// is zero and not negative.
RECT PictureRect(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    r.bottom = static_cast<int16_t>(std::max<int>(r.top, r.bottom - kStripHeight - kLineHeight - 2 * kMargin));
    return r;
}

RECT StripRect(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    RECT r = PictureRect(window);
    return RECT{static_cast<int16_t>(client.left + kMargin), static_cast<int16_t>(r.bottom + kMargin),
                static_cast<int16_t>(client.right - kMargin), static_cast<int16_t>(r.bottom + kMargin + kStripHeight)};
}

// Maps 0 to the strip's first pixel and the full length to its last, hence width - 1. In a strip
// 511 wide, tick 300 of 600 lands 300 * 510 / 600 = 255 pixels in. A length of zero maps
// everything to the left edge.
int XOf(const RECT& strip, const Viewer& v, int32_t t) {
    int width = strip.right - strip.left;
    return strip.left + (v.length > 0 ? static_cast<int>(int64_t{t} * (width - 1) / std::max(1, v.length)) : 0);
}

void Decode(Viewer& v) {
    v.haveFrame = v.decoder && FfmpegFrameAt(v.decoder, v.time, &v.frame);
}

// The bar counts frames, not ticks: 600 ticks at 30 frames a second end at 580, so the range is 0
// to 29. Range and position are capped at 32767, since Scroll reads the thumb back as a 16-bit
// number.
void UpdateSlider(const Viewer& v) {
    int frames = std::max(0, LastTime(v) / FrameTicks(v));
    SetScrollRange(v.window, SB_HORZ, 0, std::min(frames, 32767), FALSE);
    SetScrollPos(v.window, SB_HORZ, std::min(v.time / FrameTicks(v), 32767), TRUE);
}

void Show(Viewer& v, int32_t time) {
    v.time = std::clamp(time, 0, LastTime(v));
    // While paused, the sound position follows the playhead, so playback resumes from here. During
    // playback it is left alone, because AdvanceViewer may be reading it as the clock and moving
    // it would make the sound jump.
    if (!v.playing) {
        std::lock_guard<std::mutex> hold(Sound().lock);
        Sound().frame = SoundFrameOf(v.time);
    }
    // Sound clips have no frame to decode. For the others this must come before the repaint, which
    // draws whatever frame was decoded last.
    if (!v.sound) Decode(v);
    if (v.window) {
        UpdateSlider(v);
        InvalidateRect(v.window, nullptr, FALSE);
    }
}

// What the viewer cannot show of its clip, or "".
std::string Problem(const Viewer& v) {
    if (!v.clip) return "";
    if (!v.sound) {
        // A missing decoder is a fault of the whole file, a missing frame one of this time alone,
        // so the decoder is asked about first. A picture clip whose sound failed to decode is not
        // reported here.
        if (!v.decoder) return "no picture: the file cannot be decoded";
        return v.haveFrame ? "" : "this frame cannot be shown";
    }
    if (!v.hasAudio) return "the file holds no picture or sound that can be shown";
    // ViewerHasSound takes the sound lock, so Problem must not be called by code that already
    // holds it: the mutex is not recursive.
    return ViewerHasSound() ? "" : "no sound: the file cannot be decoded";
}

void DrawProblem(HDC dc, const RECT& area, const Viewer& v) {
    std::string problem = Problem(v);
    if (problem.empty()) return;
    RECT line{area.left, static_cast<int16_t>(area.top + kMargin), area.right, static_cast<int16_t>(area.top + kMargin + kLineHeight)};
    SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, problem.c_str(), static_cast<int>(problem.size()), &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old);
}

void DrawPicture(HDC dc, const RECT& area, const Viewer& v) {
    HBRUSH black = CreateSolidBrush(kPictureBackground);
    FillRect(dc, &area, black);
    DeleteObject(black);
    int aw = area.right - area.left, ah = area.bottom - area.top;
    if (v.sound) {
        // The vertical position comes first in this pair, the horizontal one second.
        int32_t origin[2] = {area.top + ah / 2, area.left + kMargin};
        int width = aw - 2 * kMargin;
        // Ticks per pixel, rounded up so that the whole clip fits: 6001 ticks in 500 pixels give
        // (6001 + 499) / 500 = 13. The clamp keeps the step above zero, which the playhead's
        // division below needs, and within 16 bits.
        int16_t step = static_cast<int16_t>(std::clamp<int64_t>((v.length + width - 1) / std::max(1, width), 1, 32767));
        HostDrawClipAudio(dc, 0, v.clip, step, static_cast<int16_t>(width), static_cast<int16_t>(std::max(1, ah / 2 - kMargin)), origin);
        int x = origin[1] + v.time / step;
        HPEN pen = CreatePen(PS_SOLID, 1, kPlayheadColour);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveTo(dc, x, area.top);
        LineTo(dc, x, area.bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
        return;
    }
    if (!v.haveFrame || v.frame.width <= 0 || aw <= 0 || ah <= 0) return;
    // The smaller ratio makes the whole picture fit and keeps its shape. An 800 by 400 frame in a
    // 400 by 300 area takes min(0.5, 0.75) = 0.5 and becomes 400 by 200, with 50 rows of
    // background above and below.
    double scale = std::min(static_cast<double>(aw) / v.frame.width, static_cast<double>(ah) / v.frame.height);
    int w = std::max(1, static_cast<int>(v.frame.width * scale)), h = std::max(1, static_cast<int>(v.frame.height * scale));
    // A DIB's rows are padded to four bytes.
    int stride = (v.frame.width * 3 + 3) & ~3;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * static_cast<size_t>(v.frame.height));
    // The decoded rows are packed without padding, so each is copied to its padded place. A row 5
    // pixels wide has 15 bytes and takes 16 here.
    for (int y = 0; y < v.frame.height; ++y) {
        std::memcpy(rows.data() + static_cast<size_t>(y) * stride, v.frame.bgr.data() + static_cast<size_t>(y) * v.frame.width * 3,
                    static_cast<size_t>(v.frame.width) * 3);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = v.frame.width;
    // A negative height marks the rows as running from top to bottom, the order in which they were
    // copied. With a positive one the picture would stand on its head.
    info.bmiHeader.biHeight = -v.frame.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, area.left + (aw - w) / 2, area.top + (ah - h) / 2, w, h, 0, 0, v.frame.width, v.frame.height,
                  rows.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void DrawStrip(HDC dc, const RECT& strip, const Viewer& v) {
    HBRUSH grey = CreateSolidBrush(kStripColour);
    FillRect(dc, &strip, grey);
    DeleteObject(grey);
    int32_t in = Marker(v, 0), out = Marker(v, 1);
    RECT marked = strip;
    marked.left = static_cast<int16_t>(XOf(strip, v, in < 0 ? 0 : in));
    // An unset mark stands for the clip's own end, so a clip without marks is filled over its
    // whole length. The extra pixel is there because FillRect leaves out the right edge.
    marked.right = static_cast<int16_t>(XOf(strip, v, out < 0 ? v.length : out) + 1);
    marked.top = static_cast<int16_t>(strip.top + 4);
    marked.bottom = static_cast<int16_t>(strip.bottom - 4);
    HBRUSH blue = CreateSolidBrush(kMarkedColour);
    FillRect(dc, &marked, blue);
    DeleteObject(blue);
    // Three pixels wide, centred on the playhead: from x - 1 up to but not including x + 2.
    RECT head{static_cast<int16_t>(XOf(strip, v, v.time) - 1), strip.top, static_cast<int16_t>(XOf(strip, v, v.time) + 2),
              strip.bottom};
    HBRUSH red = CreateSolidBrush(kPlayheadColour);
    FillRect(dc, &head, red);
    DeleteObject(red);
}

// The playhead, the length, in and out, and whether it plays.
std::string TimeLine(const Viewer& v) {
    if (!v.clip) return "";
    std::string line = TimeInFormat(v.time) + " / " + TimeInFormat(v.length);
    // An unset mark is negative, which TimeInFormat turns into "-".
    line += "   In " + TimeInFormat(Marker(v, 0)) + "  Out " + TimeInFormat(Marker(v, 1));
    return line + (v.playing ? "   Playing" : "   Paused");
}

void Paint(HWND window) {
    Viewer& v = State();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The order counts: DrawPicture fills its whole area with the background, so the problem text
    // has to be written after it.
    DrawPicture(dc, PictureRect(window), v);
    DrawProblem(dc, PictureRect(window), v);
    RECT strip = StripRect(window);
    DrawStrip(dc, strip, v);
    std::string line = TimeLine(v);  // what cannot be shown is said on the picture
    RECT text{static_cast<int16_t>(kMargin), static_cast<int16_t>(strip.bottom + kMargin), client.right, client.bottom};
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, line.c_str(), static_cast<int>(line.size()), &text, DT_LEFT | DT_NOPREFIX);
    EndPaint(window, &ps);
}

void SetMark(Viewer& v, int16_t index) {
    HostSetClipMarker(v.clip, index, v.time, kTicks);
    // Windows that show the clip learn of the new mark by message. Handling one message may close
    // another window, so each is checked again before it is told.
    for (HWND w : ModuleWindows()) {
        if (IsModuleWindow(w)) HostSendWindowMessage(w, kMsgClipChanged, v.clip, 0, 0, 0);
    }
    InvalidateRect(v.window, nullptr, FALSE);
}

void Key(Viewer& v, WPARAM key) {
    switch (key) {
    case VK_SPACE: SetViewerPlaying(!v.playing); break;
    case VK_LEFT: StepViewer(-1); break;
    case VK_RIGHT: StepViewer(1); break;
    // Without an in mark, Home goes to the start; without an out mark, End goes to the last
    // frame's start. Show clamps a mark that lies beyond that.
    case VK_HOME: Show(v, Marker(v, 0) < 0 ? 0 : Marker(v, 0)); break;
    case VK_END: Show(v, Marker(v, 1) < 0 ? LastTime(v) : Marker(v, 1)); break;
    case 'I': SetMark(v, 0); break;
    case 'O': SetMark(v, 1); break;
    default: break;
    }
}

void Scroll(Viewer& v, WPARAM code, LPARAM lParam) {
    int frame = v.time / FrameTicks(v);
    switch (code) {
    case SB_LINEUP: --frame; break;
    case SB_LINEDOWN: ++frame; break;
    // A page is as many frames as the rate, which is about one second.
    case SB_PAGEUP: frame -= v.rate; break;
    case SB_PAGEDOWN: frame += v.rate; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: frame = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); break;
    // Other codes, such as the end of a scroll, leave both the position and the playback as they
    // are.
    default: return;
    }
    SetViewerPlaying(false);
    // The frame may be -1 or past the end here; Show brings it back into range.
    Show(v, frame * FrameTicks(v));
}

// Ends what the viewer holds: playback, the decoder, the clip.
void Release(Viewer& v) {
    v.playing = false;
    {
        // The audio thread may be copying from these samples, so it is shut out while they are
        // dropped.
        std::lock_guard<std::mutex> hold(Sound().lock);
        Sound().playing = false;
        Sound().samples.reset();
    }
    CloseFfmpegFrames(v.decoder);
    v.decoder = nullptr;
    v.haveFrame = false;
    v.frame = RgbPicture{};
    // The clip may already be gone from the host, so its record is looked up before the reference
    // is given back.
    if (v.clip && HostGetClipRecord(v.clip)) HostDisposeClip(v.clip);
    v.clip = 0;
}

LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Viewer& v = State();
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    // Paint fills the whole client area itself; erasing first would only make the window flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_KEYDOWN: Key(v, wParam); return 0;
    // The viewer is the window in use while it has the focus: its caption lit, the documents' grey.
    case WM_SETFOCUS: ShowInUse(window); return 0;
    case WM_MOUSEACTIVATE:
        SetFocus(window);
        ShowInUse(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CLOSE: {
        // The document window worked in before takes the focus back.
        const bool inUse = WindowInUse() == window;
        DestroyWindow(window);
        if (inUse) {
            if (HWND document = ActiveModuleWindow(); document && IsModuleWindow(document)) HostSelectWindow(document);
        }
        return 0;
    }
    case WM_HSCROLL: Scroll(v, wParam, lParam); return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(window);
        RECT strip = StripRect(window);
        POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        if (PtInRect(&strip, p) && strip.right > strip.left) {
            SetViewerPlaying(false);
            // A click half-way along a strip 510 wide on a clip of 600 ticks gives 255 * 600 / 510
            // = 300. The test above rules out a width of zero.
            Show(v, static_cast<int32_t>(int64_t{p.x - strip.left} * v.length / (strip.right - strip.left)));
        }
        return 0;
    }
    case WM_DESTROY:
        // Cleanup belongs to the window the state names. Clearing v.window here makes the next
        // OpenClipViewer create a new one.
        if (v.window == window) {
            Release(v);
            v.window = 0;
        }
        RemoveWindow(window);
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterViewerClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = kHostInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kViewerClass;
    RegisterClass(&wc);
}

void UnregisterViewerClass() {
    // A window class cannot be unregistered while one of its windows exists, so the viewer goes
    // first.
    CloseClipViewer();
    UnregisterClass(kViewerClass, kHostInstance);
}

bool OpenClipViewer(ClipId clip, bool sound) {
    const HostClipRecord* r = HostGetClipRecord(clip);
    // An unknown clip is refused before anything is released, so the viewer already open stays as
    // it was.
    if (!r) return false;
    Viewer& v = State();
    // The new reference is taken before the old one is given back. When the same clip is opened
    // again, the other order could dispose of it in between and leave r pointing at a dead record.
    HostRetainClip(clip);
    Release(v);
    v.clip = clip;
    v.path = FilePath(r->fileRef);
    v.sound = sound || !(r->flags & kClipHasVideo);
    v.hasAudio = (r->flags & kClipHasAudio) != 0;
    MediaInfo media{};
    HostGetMediaInfo(r->fileRef, &media, 0);
    // The file's rate is in hundredths and is rounded: 2997 gives (2997 + 50) / 100 = 30. Without
    // one the project's rate is used, and 30 if that is not positive either.
    v.rate = media.videoRate100 ? std::max(1, (media.videoRate100 + 50) / 100) : Host().globals.projectFrameRate;
    if (v.rate <= 0) v.rate = 30;
    // At least one frame long, so an empty clip still has a valid playhead position at 0.
    v.length = std::max<int32_t>(r->length, FrameTicks(v));
    if (!v.sound) v.decoder = v.path.empty() ? nullptr : OpenFfmpegFrames(v.path);
    if ((r->flags & kClipHasAudio) && !v.path.empty()) {
        // Decoded into a vector of its own and handed over under the lock afterwards, so the audio
        // thread does not wait for the decoder.
        auto samples = std::make_shared<std::vector<int16_t>>();
        if (DecodeFfmpegSound(v.path, samples.get())) {
            std::lock_guard<std::mutex> hold(Sound().lock);
            Sound().samples = std::move(samples);
        }
    }
    int32_t in = Marker(v, 0);
    v.time = in < 0 ? 0 : in;
    char name[32];
    HostGetClipName(clip, name, nullptr);
    std::string title = std::string("Viewer: ") + name;
    if (!v.window || !IsWindow(v.window)) {
        v.window = CreateWindow(kViewerClass, title.c_str(),
                                WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL,
                                40, 40, kViewerWidth, kViewerHeight, HostGetFrameWindow(), 0, kHostInstance, nullptr);
        if (!v.window) {
            // Without a window no WM_DESTROY will arrive, so the clip, decoder and samples are
            // released here.
            Release(v);
            return false;
        }
    } else {
        SetWindowText(v.window, title.c_str());
    }
    // Called once the window exists, so that the slider is set and a repaint requested; it also
    // clamps an in mark that lies past the last frame.
    Show(v, v.time);
    ShowWindow(v.window, SW_SHOW);
    SetWindowPos(v.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(v.window);
    ShowInUse(v.window);  // also when it had the focus already
    RecordHostCall("OpenClipViewer", clip, v.sound ? 1 : 0);
    return true;
}

void CloseClipViewer() {
    Viewer& v = State();
    if (v.window && IsWindow(v.window)) DestroyWindow(v.window);
    // Destroying the window has normally released everything already. This call covers the case
    // where the window was gone beforehand, and the cleared fields keep the clip from being
    // disposed of twice.
    Release(v);
    v.window = 0;
}

HWND ClipViewerWindow() {
    Viewer& v = State();
    return v.window && IsWindow(v.window) ? v.window : 0;
}

ClipId ClipViewerClip() { return State().clip; }
bool ViewerHasDecoder() { return State().decoder != nullptr; }
int32_t ViewerTime() { return State().time; }
bool ViewerPlaying() { return State().playing; }

bool SeekViewer(int32_t time) {
    Viewer& v = State();
    if (!ClipViewerWindow()) return false;
    Show(v, time);
    return true;
}

bool StepViewer(int frames) {
    Viewer& v = State();
    if (!ClipViewerWindow()) return false;
    SetViewerPlaying(false);
    // Steps on the frame grid, not from the exact time: at 20 ticks a frame, one step forward from
    // 50 gives (2 + 1) * 20 = 60 and one step back gives 20.
    Show(v, (v.time / FrameTicks(v) + frames) * FrameTicks(v));
    return true;
}

void SetViewerPlaying(bool playing) {
    Viewer& v = State();
    if (!ClipViewerWindow()) return;
    // Starting at the end would stop at once, so playback begins again at the in mark or the
    // start. This runs before playStart is taken below.
    if (playing && v.time >= LastTime(v)) Show(v, Marker(v, 0) < 0 ? 0 : Marker(v, 0));
    v.playing = playing;
    v.playStart = v.time;
    v.playedMs = 0;
    {
        // Flag and position change under one lock, so the audio thread cannot start playing from
        // the old place.
        std::lock_guard<std::mutex> hold(Sound().lock);
        Sound().playing = playing;
        Sound().frame = SoundFrameOf(v.time);
    }
    InvalidateRect(v.window, nullptr, FALSE);
}

// Returns true when playback was under way, including the call that reaches the end and stops it;
// false means there was nothing to advance.
bool AdvanceViewer(int64_t elapsedMs) {
    Viewer& v = State();
    if (!v.playing || !ClipViewerWindow()) return false;
    v.playedMs += std::max<int64_t>(elapsedMs, 0);
    int32_t end = Marker(v, 1) < 0 ? LastTime(v) : std::min(Marker(v, 1), LastTime(v));
    // Computed from the total since the start, so rounding does not add up: ten calls of 16 ms
    // give 160 * 600 / 1000 = 96 ticks, where ten separately rounded steps would give 90.
    int64_t t = v.playStart + v.playedMs * kTicks / 1000;
    // With a device playing the sound, the picture follows the sound's clock.
    if (Sound().attached) {
        std::lock_guard<std::mutex> hold(Sound().lock);
        if (Sound().samples) t = Sound().frame * kTicks / kViewerSoundRate;
    }
    if (t >= end) {
        // At the out mark the sound stops with the picture.
        v.playing = false;
        {
            std::lock_guard<std::mutex> hold(Sound().lock);
            Sound().playing = false;
        }
        Show(v, end);
        InvalidateRect(v.window, nullptr, FALSE);
        return true;
    }
    // Rounded down to a frame's start, 115 ticks becoming 100 at 20 a frame. Calls that fall
    // within the same frame then decode and repaint nothing.
    int32_t frame = static_cast<int32_t>(t) / FrameTicks(v) * FrameTicks(v);
    if (frame != v.time) Show(v, frame);
    return true;
}

// The pointer leads to the viewer's own picture, whose contents change with the next decode or
// release. It is null for sound clips and after a failed decode.
const RgbPicture* ViewerFrame() {
    Viewer& v = State();
    return v.haveFrame && !v.sound ? &v.frame : nullptr;
}

bool ViewerShowsFrame() { return ViewerFrame() != nullptr; }

bool SaveViewerFramePpm(const std::string& path) {
    const RgbPicture* f = ViewerFrame();
    if (!f) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", f->width, f->height);
    std::vector<uint8_t> rgb(f->bgr.size());
    // The frame stores blue first and PPM wants red first, so the outer two bytes of each pixel
    // change places.
    for (size_t i = 0; i + 2 < f->bgr.size(); i += 3) {
        rgb[i] = f->bgr[i + 2];
        rgb[i + 1] = f->bgr[i + 1];
        rgb[i + 2] = f->bgr[i];
    }
    bool ok = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    // The file is closed whether or not the write succeeded, and a failed close counts as failure
    // because buffered bytes may be lost there.
    return std::fclose(out) == 0 && ok;
}

// Fills out with the requested number of stereo frames, so it must hold twice as many samples;
// what the clip cannot supply becomes silence. With 1000 frames in the clip, position 900 and a
// request for 256, it copies 100, clears 156 and moves on to 1156. The return value and the
// delivered count take in the 100 alone.
size_t PullViewerSound(int16_t* out, size_t frames) {
    ViewerSound& sound = Sound();
    std::lock_guard<std::mutex> hold(sound.lock);
    size_t played = 0;
    if (sound.playing && sound.samples) {
        const size_t total = sound.samples->size() / 2;
        if (sound.frame >= 0 && static_cast<size_t>(sound.frame) < total) {
            played = std::min(frames, total - static_cast<size_t>(sound.frame));
            std::memcpy(out, sound.samples->data() + static_cast<size_t>(sound.frame) * 2, played * 2 * sizeof(int16_t));
        }
        sound.frame += static_cast<int64_t>(frames);  // silence past the end keeps the clock going
    }
    std::fill(out + played * 2, out + frames * 2, int16_t{0});
    sound.delivered += static_cast<int64_t>(played);
    return played;
}

// Chooses the clock for AdvanceViewer: the sound position when attached and samples exist, the
// elapsed time otherwise.
void AttachViewerSound(bool attached) { Sound().attached = attached; }

int64_t ViewerSoundDelivered() { return Sound().delivered; }

bool ViewerHasSound() {
    std::lock_guard<std::mutex> hold(Sound().lock);
    return Sound().samples != nullptr;
}

std::string ViewerStatusLine() {
    const Viewer& v = State();
    std::string line = TimeLine(v);
    if (std::string problem = Problem(v); !problem.empty()) line += "   (" + problem + ")";
    return line;
}

}  // namespace kv
