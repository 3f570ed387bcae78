// Probing ahead. When the host learns of many files at once (the files of a
// library being read, the files chosen for an import, a directory being
// imported), they are probed on a pool of workers, one per core the process
// may run on up to six (or as KELVARIN_PROBE_WORKERS says), while the main
// thread goes on; the first use of each file
// (media/decoded_media.h) takes its own outcome, waiting for it when a
// worker has it in hand and probing it itself when none has started it.
//
// The workers run the probes of media/file_probe.h and nothing else (for a
// path the module announced, a look at it first): no handle, window, journal,
// memory cache or batch of looks of the host is touched off the main thread,
// and every function here is for the main thread. They keep at most a few
// outcomes that read media more than the main thread has taken, and of the
// small ones taken from the disk cache no more than a few MiB, so the memory
// a batch holds stays bounded whatever its size. A single file is never
// announced: it is probed where it is used, as before.
#pragma once

#include "media/file_probe.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {

// identity, when given, is what the caller has just found at the path: the
// worker takes it as the file's and looks no further.
void ProbeAhead(const std::string& path, AheadKind kind, CacheEntry entry = CacheEntry::Unlooked,
                const FileIdentity* identity = nullptr, uint64_t batch = 0);
// The outcome of an announced file; nothing when it was not announced (or
// was cancelled, or turned out not to be media).
std::optional<ProbeOutcome> TakeProbeAhead(const std::string& path);
// Gives every finished outcome to take, in the order they finished.
void TakeFinishedProbes(const std::function<void(const ProbeOutcome&)>& take);
// The files not started are dropped and the readings in hand stopped; when
// it returns no worker is probing.
void CancelProbesAhead();
// Cancels, and the workers end; the next announcement starts them again.
void StopProbing();
// The pool's size on this machine (0: one core, nothing is probed ahead),
// as the environment said at its first use.
int ProbeWorkerCount();

}  // namespace kv
