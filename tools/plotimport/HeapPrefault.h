// Maps the heap's new pages ahead of the import. A large import builds two documents of millions of small
// records; each fresh page it touches costs a fault of a few microseconds on this thread, a quarter or more
// of the import's time. While the import runs, a second thread asks the system to map each stretch the
// heap grows by (one call a megabyte, which the system does far more cheaply than page by page), so that
// the import mostly finds its pages mapped already. It only ever maps pages of the heap: what they hold is
// untouched, and at most the stretch the heap last grew by is mapped before it is used.
//
// Only where the C library's heap and the system call exist (glibc on Linux), with a second processor to
// run on, and not in sanitizer builds, whose allocator keeps no such heap. Elsewhere it does nothing.
//
// The thread may be given more of the same work: memory the import is about to use that is not in the heap
// (the host's storage blocks). It calls `alsoAhead` between its steps, as long as that reports it mapped
// something, and takes it up again whenever it wakes.
#ifndef PLOTIMPORT_HEAPPREFAULT_H
#define PLOTIMPORT_HEAPPREFAULT_H

#include <cstdint>
#include <functional>
#include <memory>

#include "BackgroundLoop.h"

namespace plotimport {

class HeapPrefault {
public:
    // Starts for an input of `inputBytes` when that is large enough to gain from it. `alsoAhead` maps one
    // more piece of memory ahead and says whether it did; it runs on the thread.
    explicit HeapPrefault(std::uint64_t inputBytes, std::function<bool()> alsoAhead = {});
    ~HeapPrefault();  // Stop()
    HeapPrefault(const HeapPrefault&) = delete;
    HeapPrefault& operator=(const HeapPrefault&) = delete;

    // Ends the mapping and waits for the thread; the heap grows as usual from then on.
    void Stop();
    bool Running() const;

    // Whether this build and machine can run it at all.
    static bool Available();

private:
    std::unique_ptr<BackgroundLoop> loop_;
};

}  // namespace plotimport

#endif
