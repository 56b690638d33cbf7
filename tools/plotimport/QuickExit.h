// The end of a run whose output is committed: the memory of the two documents goes back to the system on
// several threads at once, and the file the output replaced is let go meanwhile.
//
// The kernel frees an ending process's pages on one thread, about half a microsecond a page on this kind of
// machine (20 ms for 200 MB); eight threads that each hand back a slice with MADV_DONTNEED take half as long,
// and the process then ends with little left to free. An output renamed onto an existing file frees the old
// file's cached pages and disk blocks inside the rename (10 to 30 ms for 100 MB, mostly waiting for the disk
// to discard the blocks); with the old file held open the rename only unlinks it, and closing it here lets
// that wait overlap the release.
#ifndef PLOTIMPORT_QUICKEXIT_H
#define PLOTIMPORT_QUICKEXIT_H

#include <cstddef>
#include <cstdint>

namespace plotimport {

struct MemoryRange {
    std::uintptr_t begin, end;
};

// The heap's mapping in /proc/self/maps text of `size` bytes (the line named [heap]); false without one.
bool HeapMapping(const char* maps, std::size_t size, MemoryRange& heap);

// Ends the process with `status`. First, where the system allows it and no other thread runs, the heap and
// the host's storage blocks are handed back on up to `threads` threads while this one closes `replacedFile`
// (a descriptor of the file the output replaced, or -1). For a process that has flushed its streams and runs
// none of its own code afterwards: that memory reads as zero once handed back.
[[noreturn]] void ReleaseAndExit(int status, int replacedFile, unsigned threads);

}  // namespace plotimport

#endif
