// Handing the documents' memory back on several threads, then ending the process.
#include "QuickExit.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "host/StorageBlocks.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#define PLOTIMPORT_QUICK_EXIT 1
#else
#define PLOTIMPORT_QUICK_EXIT 0
#endif

namespace plotimport {

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A lower-case hexadecimal number at `p`; false when there is none or it overflows.
bool ReadHex(const char*& p, const char* end, std::uintptr_t& value) {
    if (p == end || !IsHex(*p)) return false;
    value = 0;
    for (; p != end && IsHex(*p); ++p) {
        if (value > (~std::uintptr_t{0} >> 4)) return false;
        value = value << 4 | static_cast<unsigned>(*p <= '9' ? *p - '0' : *p - 'a' + 10);
    }
    return true;
}

// Closes the replaced file (if any) and ends the process at once.
[[noreturn]] void EndNow(int status, int replacedFile) {
    if (replacedFile >= 0) close(replacedFile);
    std::_Exit(status);
}

}  // namespace

bool HeapMapping(const char* maps, std::size_t size, MemoryRange& heap) {
    static const char kName[] = " [heap]";
    const char* p = maps;
    const char* const end = maps + size;
    while (p != end) {
        const char* line = p;
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (lineEnd == nullptr) return false;  // a line cut off may lack its name
        p = lineEnd + 1;
        const std::size_t length = static_cast<std::size_t>(lineEnd - line);
        if (length < sizeof kName - 1 || std::memcmp(lineEnd - (sizeof kName - 1), kName, sizeof kName - 1) != 0)
            continue;
        std::uintptr_t begin = 0, stop = 0;
        const char* q = line;
        if (!ReadHex(q, lineEnd, begin) || q == lineEnd || *q++ != '-' || !ReadHex(q, lineEnd, stop) || stop <= begin)
            return false;
        heap = {begin, stop};
        return true;
    }
    return false;
}

#if PLOTIMPORT_QUICK_EXIT

namespace {

constexpr unsigned kMaxThreads = 16;
constexpr std::size_t kThreadStack = std::size_t{64} << 10;
constexpr std::size_t kPage = 4096;

// What the threads share while they hand the memory back. It lives on the ending thread's stack, and the
// ranges in a mapping of their own: nothing of it lies in the memory handed back.
struct Release {
    MemoryRange* ranges = nullptr;
    std::size_t count = 0;
    std::size_t share = 0;  // bytes per thread, whole pages
    std::atomic<unsigned> done{0};
    pthread_barrier_t go;
};

struct Worker {
    Release* release;
    unsigned index;
};

// Hands back bytes [from, to) of the ranges taken end to end.
void HandBack(const Release& r, std::size_t from, std::size_t to) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < r.count && at < to; ++k) {
        const std::size_t length = r.ranges[k].end - r.ranges[k].begin;
        const std::size_t a = from > at ? from - at : 0;
        const std::size_t b = to - at < length ? to - at : length;
        if (a < b) madvise(reinterpret_cast<void*>(r.ranges[k].begin + a), b - a, MADV_DONTNEED);
        at += length;
    }
}

void* HandBackShare(void* argument) {
    const Worker& w = *static_cast<const Worker*>(argument);
    Release& r = *w.release;
    pthread_barrier_wait(&r.go);
    HandBack(r, w.index * r.share, (w.index + 1) * r.share);
    r.done.fetch_add(1, std::memory_order_release);
    // The process ends under this thread, which runs nothing more that could touch what was handed back.
    for (;;) pause();
}

// The number of threads of this process, from /proc/self/status; 0 when it cannot be read.
unsigned ThreadCount() {
    char text[4096];
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    const char* p = std::strstr(text, "\nThreads:");
    return p != nullptr ? static_cast<unsigned>(std::strtoul(p + 9, nullptr, 10)) : 0;
}

// The heap's mapping of this process; false when it has none or /proc cannot be read.
bool OwnHeap(MemoryRange& heap) {
    std::vector<char> maps(std::size_t{1} << 16);
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t size = 0;
    for (;;) {
        if (size == maps.size()) maps.resize(2 * maps.size());
        const ssize_t n = read(fd, maps.data() + size, maps.size() - size);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    return HeapMapping(maps.data(), size, heap);
}

// Puts the memory to hand back into `r.ranges`, a mapping of its own; the bytes it holds, 0 when there is
// none to hand back.
std::size_t Gather(Release& r) {
    std::vector<void*> blocks;
    MemoryRange heap{};
    try {
        blocks = vkhost::TakenStorageBlocks();
        if (!OwnHeap(heap)) heap = {};
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const std::size_t count = blocks.size() + (heap.end > heap.begin ? 1 : 0);
    if (count == 0) return 0;
    const std::size_t bytes = (count * sizeof(MemoryRange) + kPage - 1) / kPage * kPage;
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return 0;
    r.ranges = static_cast<MemoryRange*>(area);
    std::size_t total = 0;
    for (void* block : blocks) {
        const auto begin = reinterpret_cast<std::uintptr_t>(block);
        r.ranges[r.count++] = {begin, begin + vkhost::kStorageBlockBytes};
        total += vkhost::kStorageBlockBytes;
    }
    if (heap.end > heap.begin) {
        r.ranges[r.count++] = heap;
        total += heap.end - heap.begin;
    }
    return total;
}

}  // namespace

void ReleaseAndExit(int status, int replacedFile, unsigned threads) {
    Release r;
    // Another thread could be using the memory: with any running, the process just ends.
    if (threads == 0 || ThreadCount() != 1) EndNow(status, replacedFile);
    const std::size_t total = Gather(r);
    if (total == 0) EndNow(status, replacedFile);
    if (threads > kMaxThreads) threads = kMaxThreads;
    r.share = (total / threads + kPage - 1) / kPage * kPage;
    // The helpers wait on the barrier with this thread until all have started, so that none hands anything
    // back while another start could still need it; this thread itself closes the replaced file meanwhile.
    if (pthread_barrier_init(&r.go, nullptr, threads + 1) != 0) EndNow(status, replacedFile);
    pthread_attr_t attr;
    const bool attributes = pthread_attr_init(&attr) == 0;
    if (attributes) pthread_attr_setstacksize(&attr, kThreadStack);
    Worker workers[kMaxThreads];
    unsigned started = 0;
    for (unsigned t = 0; t < threads; ++t) {
        workers[t] = {&r, t};
        pthread_t id;
        if (pthread_create(&id, attributes ? &attr : nullptr, HandBackShare, &workers[t]) != 0) break;
        ++started;
    }
    // The barrier waits for threads that never started: the ones that did wait there until the process ends,
    // and nothing is handed back.
    if (started != threads) EndNow(status, replacedFile);
    pthread_barrier_wait(&r.go);
    if (replacedFile >= 0) close(replacedFile);
    while (r.done.load(std::memory_order_acquire) != started) sched_yield();
    std::_Exit(status);
}

#else

void ReleaseAndExit(int status, int replacedFile, unsigned) { EndNow(status, replacedFile); }

#endif

}  // namespace plotimport
