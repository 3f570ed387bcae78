// Before the files of a library are opened one by one, the host hears of
// them all at once (HostProbeFileAhead), so that it can read their media
// ahead while the reading goes on; each file is still opened and probed in
// its turn. The reader's position is left anywhere: the caller seeks.
#pragma once

#include "library_file/file_reader.h"

void AnnounceFiles(FileReader* reader, int32_t chunkOffset);
