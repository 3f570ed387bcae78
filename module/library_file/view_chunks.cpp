/*
 * Applies two optional chunks to a library window. View settings are sent on by message as one
 * block. A placement is read whole before the window is touched, so a read error leaves it alone;
 * then the window is restored, moved, sized and put in its final state, and the host is told last.
 */
#include "library_file/view_chunks.h"

#include "base/host_library.h"
#include "library_file/chunk_directory.h"
#include "library_file/reader_limits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Frame extra plus a stored client size, kept in the 16-bit range whatever the file says.
int16_t OuterSize(int16_t extra, int16_t client) {
    int32_t size = static_cast<int32_t>(extra) + std::max<int32_t>(client, 0);
    // Added up in 32 bits: an extra of 8 and a client size of 32767 make 32775, which is cut to
    // 32767. A negative client size counts as 0.
    return static_cast<int16_t>(std::min<int32_t>(size, std::numeric_limits<int16_t>::max()));
}

}  // namespace

HostErr ReadPrefChunk(FileReader* reader, const void* directory, TypeCode windowType) {
    int32_t offset = FindChunk(directory, kChunkPREF, windowType);
    if (offset == 0) {
        HostSendHandlerMessage(windowType, kMsgApplyViewSettings, 0, 0, 0, 0);
        return kErrNone;
    }
    HostErr err = SeekTo(reader, offset);
    Handle block = 0;
    if (err == kErrNone) err = ReadBlock(reader, &block);
    if (err != kErrNone) return err;
    TempHandle settings(block);
    Handle applied = HostGetHandleSize(block) >= kViewSettingsSize ? block : 0;
    HostSendHandlerMessage(windowType, kMsgApplyViewSettings, static_cast<intptr_t>(applied), 0, 0, 0);
    return kErrNone;
}

HostErr ReadPlacementChunk(FileReader* reader, const void* directory, TypeCode windowType, ShowPlacedWindow show,
                           HWND window) {
    int32_t offset = FindChunk(directory, kChunkWHND, windowType);
    if (offset == 0) return kErrNone;
    LibraryPlacementRecord placement;
    HostErr err = SeekTo(reader, offset);
    if (err == kErrNone) err = ReadRecord(reader, &placement);
    if (err != kErrNone) return err;

    // An iconic window is brought back to normal first, so that measuring, moving and sizing apply
    // to the window and not to its icon.
    if (IsIconic(window)) {
        if (placement.state == kPlacementMinimized) ShowWindow(window, SW_HIDE);
        ShowWindow(window, SW_SHOWNORMAL);
    }
    HostExtent extra = HostGetFrameExtra(window);
    SetWindowPos(window, 0, placement.left, placement.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A window without a sizing border keeps its size. The record stores a client size, so the
    // frame is added to it here.
    if (GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME) {
        HostSetWindowSize(window, OuterSize(extra.width, placement.width), OuterSize(extra.height, placement.height));
    }
    // A stored hidden or minimized state wins over show, which matters just for the other states.
    if (placement.state == kPlacementHidden) {
        ShowWindow(window, SW_HIDE);
    } else if (placement.state == kPlacementMinimized) {
        ShowWindow(window, SW_SHOWMINNOACTIVE);
    } else if (show == ShowPlacedWindow::Yes) {
        ShowWindow(window, SW_SHOW);
    }
    HandlerMessage placed{};
    HostSendWindowRecordMessage(window, &placed);
    HostWindowPlaced(window);
    return kErrNone;
}
