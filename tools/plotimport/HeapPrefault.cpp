// The heap is read as the system's program break (the brk call with 0 only reports it), so the thread never
// looks into the C library's own state. The heap grows in steps of kGrowth: the library asks the system for
// that much more than it needs whenever it extends the heap, which gives the thread room to get ahead.
#include "HeapPrefault.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "foundation/Sanitizers.h"

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
#define PLOTIMPORT_MAPS_AHEAD 1
#else
#define PLOTIMPORT_MAPS_AHEAD 0
#endif

namespace plotimport {

namespace {

// Inputs below this gain nothing worth a thread.
constexpr std::uint64_t kMinimumInput = std::uint64_t{1} << 20;
// How much is mapped in one call, and how long the thread waits when the heap has not grown.
constexpr std::uintptr_t kStep = std::uintptr_t{1} << 20;
constexpr auto kIdle = std::chrono::microseconds(200);
constexpr std::uintptr_t kPage = 4096;

#if PLOTIMPORT_MAPS_AHEAD
// How much more the heap grows by than asked, and so at most how far the mapping runs ahead of the use.
constexpr int kGrowth = 2 << 20;

std::uintptr_t ProgramBreak() { return static_cast<std::uintptr_t>(syscall(SYS_brk, 0)); }

// Maps [from, from + bytes) of the heap; false when the system has no such call. A stretch the heap has
// already given back fails with ENOMEM and is passed over.
bool MapAhead(std::uintptr_t from, std::uintptr_t bytes) {
    return madvise(reinterpret_cast<void*>(from), bytes, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
}

// The kernel knows the call (Linux 5.14 on): asked about no pages at all, it answers without doing anything.
bool KernelMapsAhead() {
    static const bool known = madvise(reinterpret_cast<void*>(ProgramBreak() & ~(kPage - 1)), 0, MADV_POPULATE_WRITE) == 0;
    return known;
}

bool GrowHeapInSteps() { return mallopt(M_TOP_PAD, kGrowth) != 0; }
#else
std::uintptr_t ProgramBreak() { return 0; }
bool MapAhead(std::uintptr_t, std::uintptr_t) { return false; }
bool KernelMapsAhead() { return false; }
bool GrowHeapInSteps() { return false; }
#endif

}  // namespace

bool HeapPrefault::Available() {
    return !vk::kSanitizedBuild && std::thread::hardware_concurrency() >= 2 && KernelMapsAhead();
}

HeapPrefault::HeapPrefault(std::uint64_t inputBytes, std::function<bool()> alsoAhead) {
    if (inputBytes < kMinimumInput || !Available()) return;
    if (!GrowHeapInSteps()) return;
    // From the break as it is now, when the import begins.
    auto step = [mapped = (ProgramBreak() + kPage - 1) & ~(kPage - 1), alsoAhead = std::move(alsoAhead)]() mutable {
        const std::uintptr_t top = ProgramBreak() & ~(kPage - 1);
        bool more = false;
        if (top < mapped) mapped = top;  // the heap gave memory back
        if (top > mapped) {
            const std::uintptr_t bytes = std::min(top - mapped, kStep);
            if (!MapAhead(mapped, bytes)) return BackgroundLoop::Step::kDone;
            mapped += bytes;
            more = top > mapped;
        }
        if (alsoAhead && alsoAhead()) more = true;
        return more ? BackgroundLoop::Step::kMore : BackgroundLoop::Step::kIdle;
    };
    loop_ = std::make_unique<BackgroundLoop>(std::move(step), kIdle);
    if (!loop_->Running()) loop_.reset();  // no thread to spare: the import runs as it would without
}

HeapPrefault::~HeapPrefault() { Stop(); }

void HeapPrefault::Stop() { loop_.reset(); }

bool HeapPrefault::Running() const { return loop_ != nullptr; }

}  // namespace plotimport
