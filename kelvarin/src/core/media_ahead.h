// The batches of media files the host learns of, announced to the probing
// workers (media/probe_pool.h): the module's own (HostProbeFileAhead, as it
// reads the files of a library), the files chosen in an open dialog and the
// files of a directory chosen for import.
#pragma once

namespace kv {

// The paths of a selection, one a line, when it holds more than one.
void ProbeSelectionAhead(const char* selection);
// The regular files of the directory whose contents are media.
void ProbeDirectoryAhead(const char* directory);

}  // namespace kv
