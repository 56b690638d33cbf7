// The arc lookahead: records read ahead in chunks on the drawer's thread, converted by one to three workers,
// taken in order by the drawer.
#include "plugin/ArcLookahead.h"

#include <vk/VkGi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>

#include "foundation/StreamingStores.h"
#include "geometry/CVkConvertPt.h"
#include "plugin/HostCoordinates.h"

#if VK_PLUGIN_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace vkplugin {

void AppendArcSegments(const VKARCPOINT& arc, std::vector<vkhost::PathSegment>& out) {
    // An arc of up to a few turns fits the fixed records, so a conversion allocates nothing of its own.
    constexpr std::size_t kFixed = 32;
    VKCURVEPOINT fixed[kFixed];
    std::vector<VKCURVEPOINT> large;
    const std::size_t count = vk::geom::ArcCurveCount(arc);
    VKCURVEPOINT* curves = fixed;
    if (count > kFixed) {
        large.resize(count);
        curves = large.data();
    }
    vk::geom::WriteArcCurves(arc, curves, count);
    // Bezier points: p1 the anchor, p2 the in point, p3 the out point.
    for (std::size_t c = 0; c < count; ++c) {
        const VKCURVEPOINT& curve = curves[c];
        const vkhost::HostPoint anchor = ToHostPoint(curve.p1);
        out.push_back({anchor, ToHostPoint(curve.p2, curve.p1, anchor), ToHostPoint(curve.p3, curve.p1, anchor), true});
    }
}

#if VK_PLUGIN_THREADS

namespace {

// Arcs the drawer converts itself before the lookahead starts: a small drawing is not worth a thread.
constexpr std::size_t kStartAfter = 512;
// Records per chunk. More workers pay where the machine runs four threads at once: converting a chunk takes
// longer than drawing it, so one worker keeps the drawer waiting, and on a busy machine two still do (the
// arcs file's drawing: 101 ms with two workers, 79 with three, 81 with four).
constexpr std::size_t kChunkRecords = 1024;
constexpr unsigned kMaxWorkers = 3;
// A chunk also ends once its records come to this many Bezier pieces (about 0.9 MB of segments), so that arcs
// of many turns cannot make a chunk large; an arc of more pieces has a chunk of its own.
constexpr double kChunkPieces = 16384;
// A chunk ends after this many paths however few records it holds; when they hold fewer than kSparseRecords,
// arcs are too rare ahead for the reading to pay, and the lookahead stops there.
constexpr std::size_t kChunkPaths = 4096;
constexpr std::size_t kSparseRecords = kChunkRecords / 8;
// After this many mismatches the lookahead stops: the document is changing under the drawing.
constexpr int kMaxResyncs = 8;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const VKPOINT& a, const VKPOINT& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

// Every field the conversion reads.
bool SameArc(const VKARCPOINT& a, const VKARCPOINT& b) {
    return SameBits(a.start, b.start) && SameBits(a.end, b.end) && SameBits(a.center, b.center) &&
           SameBits(a.sweep, b.sweep) && a.direction == b.direction;
}

// At least the number of Bezier pieces the conversion makes of the record: a piece for every 60 degrees of the
// drawn sweep, which is at most kMaxArcTurns turns, and the node that ends it.
double PiecesAtMost(const VKARCPOINT& arc) {
    const double sweep = std::fabs(arc.sweep);
    if (!std::isfinite(sweep)) return 2.0;
    return std::fmin(sweep, 360.0 * vk::geom::kMaxArcTurns) / 60.0 + 2.0;
}

// Records the drawer's thread writes for a worker to read, appended with stores that bypass the caches. A
// chunk's room is used again a few turns later, by which time a worker has read it: written through the
// caches, every line would first be taken back from the worker's processor, which made copying the records
// a sixth of the drawing's time on the arcs file. The room holds what a chunk may hold at most.
template <class T>
class StreamedArray {
public:
    explicit StreamedArray(std::size_t capacity) : data_(new T[capacity]), capacity_(capacity) {}
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    std::size_t room() const { return capacity_ - size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    // Appends `count` records, or `count` copies of one record, as far as there is room.
    void Append(const T* from, std::size_t count) {
        count = std::min(count, room());
        Copy(data_.get() + size_, from, count);
        size_ += count;
    }
    void AppendCopies(const T& record, std::size_t count) {
        for (std::size_t i = std::min(count, room()); i > 0; --i) Copy(data_.get() + size_++, &record, 1);
    }

private:
    static void Copy(T* to, const T* from, std::size_t count) {
        if (sizeof(T) % sizeof(std::uint64_t) == 0 && alignof(T) >= alignof(std::uint64_t)) {
            vk::StreamWords(reinterpret_cast<std::uint64_t*>(to), reinterpret_cast<const std::uint64_t*>(from),
                            count * (sizeof(T) / sizeof(std::uint64_t)));
            return;
        }
        std::memcpy(to, from, count * sizeof(T));
    }
    std::unique_ptr<T[]> data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

struct Chunk {
    StreamedArray<void*> paths{2 * kChunkRecords};  // per record: the path it belongs to
    StreamedArray<VKARCPOINT> records{2 * kChunkRecords};
    std::vector<std::uint32_t> first;  // per record: its first segment; one more entry at the end
    std::vector<vkhost::PathSegment> segments;
    // Set by the worker under the mutex, read by the drawer without it first: the drawer locks only for a
    // chunk not yet converted, not for every record it takes.
    std::atomic<bool> converted{false};
    bool failed = false;     // the conversion ran out of memory: nothing of the chunk is used
};

}  // namespace

struct ArcLookahead::State {
    unsigned char mask;
    std::size_t inlineArcs = 0;
    bool active = false;
    bool finished = false;  // no more paths to read ahead, or the lookahead gave up
    int resyncs = 0;
    void* nextPath = nullptr;  // where the reading ahead goes on
    void* skipPath = nullptr;  // a path whose records were not read ahead (the one a resync happened in)
    std::size_t taken = 0;     // records taken from the front chunk

    std::mutex mutex;
    std::condition_variable work, done;
    std::deque<std::unique_ptr<Chunk>> chunks;  // in order; the workers take them front to back
    std::size_t toConvert = 0;                  // index in `chunks` of the next chunk for a worker to take
    std::size_t converting = 0;                 // chunks the workers hold outside the mutex
    bool quit = false;
    std::vector<std::thread> workers;
    std::size_t chunksAhead = 2;  // chunks read beyond the one the drawer takes from: one more than the workers
    std::vector<VKARCPOINT> run;  // one path's records as they are read ahead

    explicit State(unsigned char m) : mask(m) {}

    ~State() {
        if (workers.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        work.notify_all();
        for (std::thread& worker : workers) worker.join();
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return quit || toConvert < chunks.size(); });
            if (quit) return;
            Chunk& chunk = *chunks[toConvert++];
            ++converting;
            lock.unlock();
            chunk.first.clear();
            chunk.segments.clear();
            try {
                for (const VKARCPOINT& arc : chunk.records) {
                    chunk.first.push_back(static_cast<std::uint32_t>(chunk.segments.size()));
                    AppendArcSegments(arc, chunk.segments);
                }
                chunk.first.push_back(static_cast<std::uint32_t>(chunk.segments.size()));
            } catch (...) {
                chunk.failed = true;
            }
            lock.lock();
            --converting;
            chunk.converted.store(true, std::memory_order_release);
            done.notify_one();
        }
    }

    // Reads the arc records of the paths from nextPath on into a chunk, whole paths, until the chunk has
    // kChunkRecords records or kChunkPieces pieces, kChunkPaths paths have been read, or the paths end; false
    // when it holds no record. A failing read, art the trace would enter rather than draw, or a path too large
    // for a chunk ends the reading ahead there: the drawer converts the rest itself.
    bool ReadChunk(Chunk& chunk) {
        chunk.paths.clear();
        chunk.records.clear();
        chunk.converted.store(false, std::memory_order_relaxed);  // published with the chunk, under the mutex
        chunk.failed = false;
        double pieces = 0;
        std::size_t pathsRead = 0;
        while (nextPath != nullptr && chunk.records.size() < kChunkRecords && pieces < kChunkPieces) {
            if (pathsRead++ == kChunkPaths) {
                if (chunk.records.size() < kSparseRecords) finished = true;
                break;
            }
            if (!ReadPath(nextPath, chunk, pieces)) {
                finished = true;
                break;
            }
        }
        if (nextPath == nullptr) finished = true;
        return !chunk.records.empty();
    }

    // Appends the arc records of `path` when the trace draws it, and moves nextPath on to the art after it;
    // false when the reading ahead must end here: art that is not a path (the trace would enter it), a
    // failing read, or more records or pieces than a chunk may hold.
    bool ReadPath(void* path, Chunk& chunk, double& pieces) {
        const long room = static_cast<long>(chunk.records.room());
        if (run.empty()) run.resize(2 * kChunkRecords);
        long count = 0;
        if (VkGiGetPathArcs(path, mask, run.data(), room, &count, &nextPath) != 0 || count > room) return false;
        chunk.records.Append(run.data(), static_cast<std::size_t>(count));
        chunk.paths.AppendCopies(path, static_cast<std::size_t>(count));
        for (long k = 0; k < count; ++k) pieces += PiecesAtMost(run[static_cast<std::size_t>(k)]);
        return pieces <= 2 * kChunkPieces;
    }

    // Keeps chunksAhead chunks read beyond the front one, while there are paths to read.
    void Refill() {
        while (!finished && chunks.size() < chunksAhead + 1) {
            std::unique_ptr<Chunk> chunk = pool ? std::move(pool) : std::make_unique<Chunk>();
            if (!ReadChunk(*chunk)) {
                pool = std::move(chunk);
                break;
            }
            vk::StreamFence();  // the streamed records before the hand-over
            {
                std::lock_guard<std::mutex> lock(mutex);
                chunks.push_back(std::move(chunk));
            }
            work.notify_one();
        }
    }

    // Drops every chunk once the workers have let go of the ones they convert.
    void Clear() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return converting == 0; });
        chunks.clear();
        toConvert = 0;
        taken = 0;
    }

    // Out of memory, or too many mismatches: the drawer converts every arc itself from here on.
    void GiveUp() {
        Clear();
        finished = true;
    }

    void Restart(void* path) {
        if (++resyncs > kMaxResyncs) {
            GiveUp();
            return;
        }
        Clear();
        skipPath = path;
        if (VkGiGetArtSibling(path, &nextPath) != 0) nextPath = nullptr;
        finished = nextPath == nullptr;
        Refill();
    }

    void Start(void* path) {
        active = true;
        skipPath = path;
        if (VkGiGetArtSibling(path, &nextPath) != 0 || nextPath == nullptr) {
            finished = true;
            return;
        }
        const unsigned wanted = std::thread::hardware_concurrency() >= 4 ? kMaxWorkers : 1;
        try {
            while (workers.size() < wanted) workers.emplace_back([this] { Work(); });
        } catch (...) {
            // Fewer threads to spare than wanted: the ones started do the work, and without any the drawer
            // converts every arc itself.
        }
        if (workers.empty()) {
            finished = true;
            return;
        }
        chunksAhead = workers.size() + 1;
        Refill();
    }

    const vkhost::PathSegment* Take(void* path, const VKARCPOINT& arc, std::size_t& count) {
        // The caller has stored what the last call returned: its chunk can be read into again.
        if (spare) pool = std::move(spare);
        if (!active) {
            if (++inlineArcs >= kStartAfter) Start(path);
            return nullptr;
        }
        // Nothing read ahead is left only once the reading ahead has ended.
        if (chunks.empty()) return nullptr;
        Chunk* front = chunks.front().get();
        if (front->paths[taken] != path) {
            // The rest of the path whose records were not read ahead, or the drawing left the order read.
            if (path == skipPath) return nullptr;
            Restart(path);
            return nullptr;
        }
        if (!SameArc(front->records[taken], arc)) {
            Restart(path);
            return nullptr;
        }
        if (!front->converted.load(std::memory_order_acquire)) {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [&] { return front->converted.load(std::memory_order_relaxed); });
        }
        if (front->failed) {
            GiveUp();
            return nullptr;
        }
        const std::size_t at = taken++;
        const vkhost::PathSegment* segments = front->segments.data() + front->first[at];
        count = front->first[at + 1] - front->first[at];
        if (taken == front->records.size()) {
            // The front chunk is used up once the caller has stored these segments: it is kept as the spare
            // until the next call, so the pointer stays valid.
            spare = std::move(chunks.front());
            {
                std::lock_guard<std::mutex> lock(mutex);
                chunks.pop_front();
                --toConvert;
            }
            taken = 0;
            Refill();
        }
        return segments;
    }

    std::unique_ptr<Chunk> spare;  // used up by the last call, which returned segments of it
    std::unique_ptr<Chunk> pool;   // free to be read into
};

ArcLookahead::ArcLookahead(unsigned char traceMask) : state_(std::make_unique<State>(traceMask)) {}

ArcLookahead::~ArcLookahead() = default;

const vkhost::PathSegment* ArcLookahead::Take(void* path, const VKARCPOINT& arc, std::size_t& count) {
    try {
        return state_->Take(path, arc, count);
    } catch (...) {
        state_->GiveUp();  // out of memory reading ahead
        return nullptr;
    }
}

#else

struct ArcLookahead::State {};

ArcLookahead::ArcLookahead(unsigned char) {}

ArcLookahead::~ArcLookahead() = default;

const vkhost::PathSegment* ArcLookahead::Take(void*, const VKARCPOINT&, std::size_t&) { return nullptr; }

#endif

}  // namespace vkplugin
