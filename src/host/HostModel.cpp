// Art trees, bounds and transforms of the stand-in host.
#include "host/HostModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Sanitizers.h"
#include "host/StorageBlocks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VK_HOST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VK_HOST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VK_HOST_POISON(p, n) ((void)(p), (void)(n))
#define VK_HOST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vkhost {

namespace {

// The host's art slots. Arts are allocated from chunks of equal slots, and each chunk marks which of its
// slots hold an art, so a handle is checked by finding its chunk (a binary search over a few chunk addresses)
// and reading one bit: nothing is kept per art beyond that bit. Freed slots are reused before a chunk is
// added. Chunks are never given back (the slots of destroyed arts wait for the next ones); the pool is reached
// from a global pointer and never destroyed, so that an art destroyed during the program's own teardown still
// finds it. A chunk is a storage block; in sanitizer builds it comes from the general heap instead, where the
// leak check sees it as still reachable and looks inside it for what the arts own.
class ArtSlots {
public:
    static constexpr std::size_t kSlotBytes = (sizeof(Art) + alignof(Art) - 1) / alignof(Art) * alignof(Art);
    static constexpr std::size_t kSlotsPerChunk = kStorageBlockBytes / kSlotBytes / 64 * 64;

    void* Allocate() {
        if (!free_.empty()) {
            void* slot = free_.back();
            free_.pop_back();
            Mark(slot, true);
            VK_HOST_UNPOISON(slot, kSlotBytes);
            return slot;
        }
        if (chunks_.empty() || chunks_.back().used == kSlotsPerChunk) AddChunk();
        Chunk& chunk = chunks_.back();
        void* slot = chunk.base + chunk.used * kSlotBytes;
        ++chunk.used;
        Mark(slot, true);
        return slot;
    }
    void Release(void* slot) {
        Mark(slot, false);
        // A handle to a destroyed art must still be caught by the address sanitizer, though its slot stays
        // allocated for the next art.
        VK_HOST_POISON(slot, kSlotBytes);
        free_.push_back(slot);
    }
    bool Holds(const void* p) const {
        const Chunk* chunk = ChunkOf(p);
        if (chunk == nullptr) return false;
        const std::size_t offset = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(chunk->base);
        if (offset % kSlotBytes != 0) return false;
        const std::size_t i = offset / kSlotBytes;
        return i < chunk->used && (chunk->live[i / 64] >> (i % 64) & 1) != 0;
    }

private:
    struct Chunk {
        unsigned char* base;
        std::size_t used;  // slots handed out at least once, from the start
        std::uint64_t live[kSlotsPerChunk / 64];
    };

    void AddChunk() {
        Chunk chunk{};
        // Its pages are mapped as the slots reach them, unless a block mapped ahead was waiting.
        chunk.base = static_cast<unsigned char*>(vk::kSanitizedBuild ? ::operator new(kStorageBlockBytes)
                                                            : TakeStorageBlock(false));
        chunks_.push_back(chunk);
        // Allocate fills the chunk added last; the search goes through order_, the chunks by address.
        const std::size_t added = chunks_.size() - 1;
        order_.insert(std::lower_bound(order_.begin(), order_.end(), added,
                                       [this](std::size_t a, std::size_t b) { return Address(a) < Address(b); }),
                      added);
    }
    // Addresses as numbers: a handle may point anywhere, and only numbers compare across objects.
    std::uintptr_t Address(std::size_t chunk) const { return reinterpret_cast<std::uintptr_t>(chunks_[chunk].base); }
    const Chunk* ChunkOf(const void* p) const {
        const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(p);
        // Most handles a module passes are of art it has just made, in the chunk being filled.
        if (!chunks_.empty() && b - Address(chunks_.size() - 1) < kSlotsPerChunk * kSlotBytes) return &chunks_.back();
        // The last chunk whose base is at or below p.
        auto it = std::upper_bound(order_.begin(), order_.end(), b,
                                   [this](std::uintptr_t x, std::size_t c) { return x < Address(c); });
        if (it == order_.begin()) return nullptr;
        const std::size_t c = *(it - 1);
        return b - Address(c) < kSlotsPerChunk * kSlotBytes ? &chunks_[c] : nullptr;
    }
    void Mark(void* slot, bool live) {
        Chunk& chunk = const_cast<Chunk&>(*ChunkOf(slot));
        const std::size_t i = static_cast<std::size_t>(static_cast<unsigned char*>(slot) - chunk.base) / kSlotBytes;
        if (live)
            chunk.live[i / 64] |= std::uint64_t{1} << (i % 64);
        else
            chunk.live[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    }

    std::vector<Chunk> chunks_;
    std::vector<std::size_t> order_;  // indexes of chunks_ by base address
    std::vector<void*> free_;
};

ArtSlots& Slots() {
    static ArtSlots* slots = new ArtSlots;
    return *slots;
}

// The two arts IsLive last found live, the latest first. A module checks the same path once for every call
// that builds it, and the group it places the paths in before each path, so these spare the search; an art
// forgets itself here when destroyed.
const Art* gLastLive[2] = {nullptr, nullptr};

// The style every new art starts with; paths made by NewArt get theirs from the suite. It lives as long as the
// program and is held without a count (an empty owner): copying it, as every new art does, changes no count,
// each change being a locked instruction.
const std::shared_ptr<const PathStyle>& BlankStyle() {
    static const PathStyle style = PathStyle();
    static const std::shared_ptr<const PathStyle> blank(std::shared_ptr<void>(), &style);
    return blank;
}

// The style SetStyle last made, which the next path given an equal style shares.
std::shared_ptr<const PathStyle>& LastStyle() {
    static std::shared_ptr<const PathStyle> last;
    return last;
}

// Rounds to the single precision the host keeps. A value beyond the float range becomes the infinity of
// its sign (a narrowing conversion would be undefined there).
float ToStored(double v) {
    if (v > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
    if (v < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

StoredPoint ToStored(HostPoint p) { return {ToStored(p.h), ToStored(p.v)}; }

// ToStored of `count` points, both coordinates of a point at once where SSE2 is at hand: the rounding of
// the processor gives the same float, and a coordinate beyond the float range is set to its infinity, as
// ToStored does (the processor would round one just beyond FLT_MAX down to it).
void ToStored(const HostPoint* from, std::size_t count, StoredPoint* to) {
#if defined(__SSE2__)
    static_assert(sizeof(HostPoint) == 2 * sizeof(double) && sizeof(StoredPoint) == 2 * sizeof(float),
                  "points are two coordinates, h first");
    const __m128d largest = _mm_set1_pd(FLT_MAX), lowest = _mm_set1_pd(-FLT_MAX);
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (std::size_t k = 0; k < count; ++k) {
        const __m128d p = _mm_loadu_pd(&from[k].h);
        // Lanes beyond the range, in the two low floats.
        const __m128 beyond = _mm_castpd_ps(
            _mm_or_pd(_mm_cmpgt_pd(p, largest), _mm_cmplt_pd(p, lowest)));
        const __m128 beyondLow = _mm_shuffle_ps(beyond, beyond, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128 rounded = _mm_cvtpd_ps(p);
        const __m128 signedInfinity = _mm_or_ps(infinity, _mm_and_ps(rounded, sign));
        const __m128 result = _mm_or_ps(_mm_and_ps(beyondLow, signedInfinity), _mm_andnot_ps(beyondLow, rounded));
        _mm_storel_pi(reinterpret_cast<__m64*>(&to[k]), result);
    }
#else
    for (std::size_t k = 0; k < count; ++k) to[k] = ToStored(from[k]);
#endif
}
#if defined(__SSE2__)
// Segment s at the stored precision, in registers: its anchor in the two low floats of `anchor`, its
// direction points, in then out, in `handles`. False where a coordinate lies beyond the float range, which
// ToStored gives its infinity; elsewhere the processor's rounding is ToStored's, and a NaN converts as it
// does there. Each coordinate is loaded on its own: the caller has usually just written them one by one,
// and a wider load would wait for those stores to reach the cache rather than take them from the store
// buffer.
inline bool RoundedInRange(const PathSegment& s, __m128& anchor, __m128& handles) {
    static_assert(sizeof(StoredHandles) == 4 * sizeof(float), "direction points are in, then out, h first");
    auto load = [](const HostPoint& q) { return _mm_loadh_pd(_mm_load_sd(&q.h), &q.v); };
    const __m128d p = load(s.p), in = load(s.in), out = load(s.out);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d largest = _mm_set1_pd(FLT_MAX);
    const __m128d beyond = _mm_or_pd(_mm_or_pd(_mm_cmpgt_pd(_mm_and_pd(p, magnitude), largest),
                                               _mm_cmpgt_pd(_mm_and_pd(in, magnitude), largest)),
                                     _mm_cmpgt_pd(_mm_and_pd(out, magnitude), largest));
    if (_mm_movemask_pd(beyond) != 0) return false;
    anchor = _mm_cvtpd_ps(p);
    handles = _mm_movelh_ps(_mm_cvtpd_ps(in), _mm_cvtpd_ps(out));
    return true;
}

// Whether both direction points are the anchor, bit for bit.
inline bool OnAnchor(__m128 anchor, __m128 handles) {
    const __m128i twice = _mm_castps_si128(_mm_movelh_ps(anchor, anchor));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(handles), twice)) == 0xFFFF;
}
#endif

HostPoint Widen(StoredPoint p) { return {static_cast<double>(p.h), static_cast<double>(p.v)}; }
bool Same(StoredPoint a, StoredPoint b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Where path segments are stored: blocks of their own, apart from the general heap. A module builds its own
// large document first and frees it after drawing; segment storage that filled the holes of that document
// would keep its pages from going back to the system. Runs are carved from 1 MiB blocks in order; a block
// is given back once nothing in it is in use (the current block is reused from its start instead). Runs of
// a quarter block or more, and every run in sanitizer builds (so that overruns are still caught), come from
// the general allocator.
class SegmentHeap {
public:
    static constexpr std::size_t kBlock = kStorageBlockBytes;
    static constexpr std::size_t kLarge = kBlock / 4;

    void* Allocate(std::size_t bytes) {
        bytes = Rounded(bytes);
        if (bytes == 0) return nullptr;
        if (kGeneral || bytes >= kLarge) return Checked(std::malloc(bytes));
        if (current_ == nullptr || current_->used + bytes > kBlock) NewBlock();
        void* run = reinterpret_cast<unsigned char*>(current_) + current_->used;
        current_->used += bytes;
        current_->live += bytes;
        return run;
    }
    void Release(void* run, std::size_t bytes) noexcept {
        bytes = Rounded(bytes);
        if (run == nullptr || bytes == 0) return;
        if (kGeneral || bytes >= kLarge) {
            std::free(run);
            return;
        }
        Block* block = BlockOf(run);
        block->live -= bytes;
        if (block->live != 0) return;
        if (block == current_) {
            block->used = sizeof(Block);
        } else {
            ReleaseStorageBlock(block);
        }
    }
    // A run of oldBytes becomes one of newBytes holding the same first bytes.
    void* Resize(void* run, std::size_t oldBytes, std::size_t newBytes) {
        const std::size_t from = Rounded(oldBytes), to = Rounded(newBytes);
        if (run == nullptr) return Allocate(newBytes);
        if (kGeneral || (from >= kLarge && to >= kLarge)) return Checked(std::realloc(run, to));
        // The last run of the current block grows in place.
        if (from < kLarge && to < kLarge && BlockOf(run) == current_ &&
            static_cast<unsigned char*>(run) + from == reinterpret_cast<unsigned char*>(current_) + current_->used &&
            current_->used - from + to <= kBlock) {
            current_->used = current_->used - from + to;
            current_->live = current_->live - from + to;
            return run;
        }
        void* moved = Allocate(newBytes);
        std::memcpy(moved, run, std::min(from, to));
        Release(run, oldBytes);
        return moved;
    }

private:
    static constexpr bool kGeneral = vk::kSanitizedBuild;
    struct alignas(16) Block {
        std::size_t used;  // bytes carved, this header included
        std::size_t live;  // bytes of runs still in use
    };
    static std::size_t Rounded(std::size_t bytes) { return (bytes + 15) / 16 * 16; }
    static void* Checked(void* p) {
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    static Block* BlockOf(void* run) {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(run) & ~(kBlock - 1));
    }
    // A block aligned to its size, so that a run finds its block by masking its address.
    void NewBlock() {
        // The block is filled from its start with no gap, so all of it is mapped in one call: far cheaper
        // than a fault on every page as the runs reach it.
        void* block = TakeStorageBlock(true);
        // The block being left stays until its last run is released; an empty one goes now.
        if (current_ != nullptr && current_->live == 0) ReleaseStorageBlock(current_);
        current_ = static_cast<Block*>(block);
        current_->used = sizeof(Block);
        current_->live = 0;
    }

    Block* current_ = nullptr;
};

SegmentHeap& Segments() {
    static SegmentHeap* heap = new SegmentHeap;
    return *heap;
}

template <class T>
T* Grown(T* block, std::size_t oldCount, std::size_t count) {
    return static_cast<T*>(Segments().Resize(block, oldCount * sizeof(T), count * sizeof(T)));
}

template <class T>
void Discard(T* block, std::size_t count) {
    Segments().Release(block, count * sizeof(T));
}

HostRect Unite(const HostRect& a, const HostRect& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void Include(HostRect& r, double h, double v) {
    r.left = std::min(r.left, h);
    r.right = std::max(r.right, h);
    r.bottom = std::min(r.bottom, v);
    r.top = std::max(r.top, v);
}

// One coordinate of the cubic B(t) = (1-t)^3 a + 3(1-t)^2 t b + 3(1-t) t^2 c + t^3 d.
double CubicAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where one coordinate of the cubic has a zero derivative. B'(t)/3 is the quadratic
// (a' t^2 + b' t + c') with a' = -a + 3b - 3c + d, b' = 2(a - 2b + c), c' = b - a.
int CubicExtrema(double a, double b, double c, double d, double out[2]) {
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1) out[n++] = t;
    };
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12) keep(-qc / qb);
        return n;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return 0;
    const double root = std::sqrt(disc);
    keep((-qb + root) / (2 * qa));
    keep((-qb - root) / (2 * qa));
    return n;
}


}  // namespace

HostRect CubicBounds(HostPoint p0, HostPoint c1, HostPoint c2, HostPoint p3) {
    HostRect r = {p0.h, p0.v, p0.h, p0.v};
    Include(r, p3.h, p3.v);
    double ts[2];
    for (int i = 0, n = CubicExtrema(p0.h, c1.h, c2.h, p3.h, ts); i < n; ++i)
        Include(r, CubicAt(p0.h, c1.h, c2.h, p3.h, ts[i]), p0.v);
    for (int i = 0, n = CubicExtrema(p0.v, c1.v, c2.v, p3.v, ts); i < n; ++i)
        Include(r, p0.h, CubicAt(p0.v, c1.v, c2.v, p3.v, ts[i]));
    return r;
}

// ---- PathSegments ----

PathSegments::PathSegments(const PathSegments& other) { *this = other; }

PathSegments& PathSegments::operator=(const PathSegments& other) {
    if (this == &other) return *this;
    Release();
    if (other.size_ == 0) return *this;
    Reserve(other.size_, true);
    std::memcpy(anchors_, other.anchors_, other.size_ * sizeof(StoredPoint));
    if (other.handles_ != nullptr) {
        handles_ = Grown<StoredHandles>(nullptr, 0, capacity_);
        std::memcpy(handles_, other.handles_, other.size_ * sizeof(StoredHandles));
    }
    if (other.smooth_ != nullptr) {
        smooth_ = Grown<std::uint8_t>(nullptr, 0, capacity_);
        std::memcpy(smooth_, other.smooth_, other.size_);
    }
    size_ = other.size_;
    return *this;
}

PathSegments::~PathSegments() { Release(); }

void PathSegments::Release() {
    Discard(anchors_, capacity_);
    Discard(handles_, capacity_);
    Discard(smooth_, capacity_);
    anchors_ = nullptr;
    handles_ = nullptr;
    smooth_ = nullptr;
    size_ = capacity_ = 0;
}

PathSegment PathSegments::operator[](std::size_t i) const {
    const HostPoint p = Widen(anchors_[i]);
    PathSegment s{p, p, p, true};
    if (handles_ != nullptr) {
        s.in = Widen(handles_[i].in);
        s.out = Widen(handles_[i].out);
    }
    if (smooth_ != nullptr) s.corner = smooth_[i] == 0;
    return s;
}

void PathSegments::Reserve(std::size_t count, bool exact) {
    if (count <= capacity_) return;
    if (count > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    std::size_t capacity = count;
    if (!exact) capacity = std::max<std::size_t>({count, std::size_t{4}, std::size_t{capacity_} * 2});
    capacity = std::min<std::size_t>(capacity, std::numeric_limits<std::uint32_t>::max());
    anchors_ = Grown(anchors_, capacity_, capacity);
    // Should a later array fail to grow, the runs grown already are released later by their old size: their
    // block then stays mapped, which is safe.
    if (handles_ != nullptr) handles_ = Grown(handles_, capacity_, capacity);
    if (smooth_ != nullptr) smooth_ = Grown(smooth_, capacity_, capacity);
    capacity_ = static_cast<std::uint32_t>(capacity);
}

void PathSegments::AddHandles() {
    // Called with room for at least the segment about to be stored (capacity_ > 0).
    StoredHandles* handles = Grown<StoredHandles>(nullptr, 0, capacity_);
    for (std::size_t i = 0; i < size_; ++i) handles[i] = {anchors_[i], anchors_[i]};
    handles_ = handles;
}

void PathSegments::AddSmooth() {
    smooth_ = Grown<std::uint8_t>(nullptr, 0, capacity_);
    std::memset(smooth_, 0, size_);
}

void PathSegments::Store(std::size_t index, const PathSegment* segments, std::size_t count) {
    if (count == 0) return;
    const std::size_t end = index + count;
    // A run stored into an empty path takes exactly its room; appending one at a time grows by doubling.
    if (end > capacity_) Reserve(end, size_ == 0 || count > 1);
    // The arrays in locals: the stores through them could otherwise change the members for all the compiler
    // knows, and each would be read again for every segment.
    StoredPoint* const anchors = anchors_;
    StoredHandles* handles = handles_;
    std::uint8_t* smooth = smooth_;
    // The first segment stored with direction points off its anchor: the ones before it take their anchors.
    auto addHandles = [&](std::size_t i) {
        size_ = static_cast<std::uint32_t>(std::max<std::size_t>(size_, i));
        AddHandles();
        handles = handles_;
    };
    for (std::size_t k = 0; k < count; ++k) {
        const PathSegment& s = segments[k];
        const std::size_t i = index + k;
#if defined(__SSE2__)
        __m128 anchor, rounded;
        if (RoundedInRange(s, anchor, rounded)) {
            _mm_storel_pi(reinterpret_cast<__m64*>(&anchors[i]), anchor);
            if (handles == nullptr && !OnAnchor(anchor, rounded)) addHandles(i);
            if (handles != nullptr) _mm_storeu_ps(&handles[i].in.h, rounded);
        } else
#endif
        {
            const StoredPoint p = ToStored(s.p);
            anchors[i] = p;
            // A corner's direction points are usually its anchor itself: nothing more to round or compare.
            const bool onAnchor =
                std::memcmp(&s.in, &s.p, sizeof s.p) == 0 && std::memcmp(&s.out, &s.p, sizeof s.p) == 0;
            const StoredPoint in = onAnchor ? p : ToStored(s.in), out = onAnchor ? p : ToStored(s.out);
            if (handles == nullptr && !onAnchor && (!Same(in, p) || !Same(out, p))) addHandles(i);
            if (handles != nullptr) handles[i] = {in, out};
        }
        if (smooth == nullptr && !s.corner) {
            size_ = static_cast<std::uint32_t>(std::max<std::size_t>(size_, i));
            AddSmooth();
            smooth = smooth_;
        }
        if (smooth != nullptr) smooth[i] = s.corner ? 0 : 1;
    }
    if (end > size_) size_ = static_cast<std::uint32_t>(end);
}

void PathSegments::StoreCorners(std::size_t index, const HostPoint* anchors, std::size_t count) {
    if (count == 0) return;
    const std::size_t end = index + count;
    if (end > capacity_) Reserve(end, size_ == 0 || count > 1);
    StoredPoint* const to = anchors_ + index;
    if (handles_ == nullptr && smooth_ == nullptr) {
        // A path of corners only, as every line path is: the anchors alone, in a loop of nothing else.
        ToStored(anchors, count, to);
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            const StoredPoint p = ToStored(anchors[k]);
            to[k] = p;
            if (handles_ != nullptr) handles_[index + k] = {p, p};
            if (smooth_ != nullptr) smooth_[index + k] = 0;
        }
    }
    if (end > size_) size_ = static_cast<std::uint32_t>(end);
}

void PathSegments::Transform(const HostMatrix& m) {
    auto apply = [&m](StoredPoint& q) {
        const HostPoint p = Widen(q);
        q = ToStored(HostPoint{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty});
    };
    for (std::size_t i = 0; i < size_; ++i) {
        apply(anchors_[i]);
        if (handles_ != nullptr) {
            apply(handles_[i].in);
            apply(handles_[i].out);
        }
    }
}

// ---- styles ----

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameColour(const Colour& a, const Colour& b) {
    return a.kind == b.kind && SameBits(a.grey, b.grey) && SameBits(a.red, b.red) && SameBits(a.green, b.green) &&
           SameBits(a.blue, b.blue);
}

}  // namespace

bool SameStyle(const PathStyle& a, const PathStyle& b) {
    // Equal bytes are equal fields; the fields are compared one by one only where the bytes differ, which
    // they may in the padding alone. A module gives most paths a copy of one style: the bytes settle it.
    if (std::memcmp(&a, &b, sizeof a) == 0) return true;
    const StrokeStyle &s = a.stroke, &t = b.stroke;
    bool same = a.fillPaint == b.fillPaint && SameColour(a.fill.colour, b.fill.colour) &&
                a.fill.overprint == b.fill.overprint && a.strokePaint == b.strokePaint &&
                SameColour(s.colour, t.colour) && s.overprint == t.overprint && SameBits(s.width, t.width) &&
                s.dash.count == t.dash.count && SameBits(s.dash.offset, t.dash.offset) && s.cap == t.cap &&
                s.join == t.join && SameBits(s.miterLimit, t.miterLimit) && a.clip == b.clip &&
                a.lockClip == b.lockClip && a.evenOddFill == b.evenOddFill && SameBits(a.resolution, b.resolution);
    for (int i = 0; same && i < 6; ++i) same = SameBits(s.dash.lengths[i], t.dash.lengths[i]);
    return same;
}

void Art::SetStyle(const PathStyle& style) {
    std::shared_ptr<const PathStyle>& last = LastStyle();
    if (!last || !SameStyle(*last, style)) last = std::make_shared<const PathStyle>(style);
    style_ = last;
}

// ---- Art ----

void* Art::operator new(std::size_t size) {
    if (size != sizeof(Art)) throw std::bad_alloc();
    void* slot = Slots().Allocate();
    // The art about to be made is the one a module checks next, as it fills the path it asked for.
    gLastLive[1] = gLastLive[0];
    gLastLive[0] = static_cast<const Art*>(slot);
    return slot;
}

void Art::operator delete(void* art) noexcept {
    if (art == nullptr) return;
    // Reached without the destructor where the constructor threw.
    for (const Art*& last : gLastLive)
        if (last == art) last = nullptr;
    Slots().Release(art);
}

Art::Art(ArtType type) : type_(type), style_(BlankStyle()) {}

Art::~Art() {
    if (lists_) {
        lists_->placedOnTop.clear();
        lists_->children.clear();
    }
    for (const Art*& last : gLastLive)
        if (last == this) last = nullptr;
}

bool Art::IsLive(const Art* art) {
    if (art == nullptr) return false;
    if (art == gLastLive[0] || art == gLastLive[1]) return true;
    if (!Slots().Holds(art)) return false;
    gLastLive[1] = gLastLive[0];
    gLastLive[0] = art;
    return true;
}

void Art::MergePlacedOnTop() const {
    if (!lists_ || lists_->placedOnTop.empty()) return;
    auto& children = lists_->children;
    auto& onTop = lists_->placedOnTop;
    children.insert(children.begin(), std::make_move_iterator(onTop.rbegin()), std::make_move_iterator(onTop.rend()));
    onTop.clear();
}

std::size_t Art::IndexInParent() const {
    parent_->MergePlacedOnTop();
    const auto& siblings = parent_->Lists().children;
    if (indexHint_ < siblings.size() && siblings[indexHint_].get() == this) return indexHint_;
    const auto self = std::find_if(siblings.begin(), siblings.end(),
                                   [this](const std::unique_ptr<Art>& a) { return a.get() == this; });
    indexHint_ = static_cast<std::size_t>(self - siblings.begin());
    return indexHint_;
}

Art* Art::FirstChild() const {
    if (!lists_) return nullptr;
    if (!lists_->placedOnTop.empty()) return lists_->placedOnTop.back().get();
    if (lists_->children.empty()) return nullptr;
    lists_->children.front()->indexHint_ = 0;
    return lists_->children.front().get();
}

Art* Art::NextSibling() const {
    if (parent_ == nullptr) return nullptr;
    const std::size_t next = IndexInParent() + 1;
    const auto& siblings = parent_->Lists().children;
    if (next >= siblings.size()) return nullptr;
    siblings[next]->indexHint_ = next;
    return siblings[next].get();
}

Art* Art::Place(std::unique_ptr<Art> art, short placement) {
    Art* placed = art.get();
    auto insertInto = [&](Art& parent, std::size_t index) {
        art->parent_ = &parent;
        art->indexHint_ = index;
        auto& children = parent.Lists().children;
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(art));
    };
    switch (placement) {
    case kPlaceFirstChild:
        if (type_ != kArtGroup) return nullptr;
        art->parent_ = this;
        Lists().placedOnTop.push_back(std::move(art));
        return placed;
    case kPlaceLastChild:
        if (type_ != kArtGroup) return nullptr;
        // The arts waiting on top lie above the children list, so the bottom is the end of that list.
        insertInto(*this, Lists().children.size());
        return placed;
    case kPlaceBefore:
    case kPlaceAfter: {
        if (parent_ == nullptr) return nullptr;
        const std::size_t index = IndexInParent();
        insertInto(*parent_, placement == kPlaceBefore ? index : index + 1);
        return placed;
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<Art> Art::Detach() {
    if (parent_ == nullptr) return nullptr;
    std::unique_ptr<Art> self;
    auto& onTop = parent_->Lists().placedOnTop;
    if (!onTop.empty() && onTop.back().get() == this) {
        // The art placed on top last, as when a command that placed many is undone step by step.
        self = std::move(onTop.back());
        onTop.pop_back();
    } else {
        auto& siblings = parent_->Lists().children;
        const std::size_t index = IndexInParent();
        if (index == siblings.size()) return nullptr;
        self = std::move(siblings[index]);
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
    }
    parent_ = nullptr;
    return self;
}

const std::string& Art::Name() const {
    static const std::string kUnnamed;
    return name_ ? *name_ : kUnnamed;
}

void Art::SetName(const std::string& name) {
    if (name.empty()) {
        name_.reset();
    } else {
        name_ = std::make_unique<std::string>(name);
    }
}

std::optional<HostRect> Art::Bounds() const {
    std::optional<HostRect> r;
    auto add = [&r](const HostRect& b) { r = r ? Unite(*r, b) : b; };
    if (type_ == kArtPath) {
        const std::size_t n = segments.size();
        if (n == 1) add({segments[0].p.h, segments[0].p.v, segments[0].p.h, segments[0].p.v});
        // Segment i runs from anchor i through its out point and the next anchor's in point; a closed path
        // also runs from the last anchor back to the first.
        const std::size_t pieces = n < 2 ? 0 : (closed ? n : n - 1);
        for (std::size_t i = 0; i < pieces; ++i) {
            const PathSegment& a = segments[i];
            const PathSegment& b = segments[(i + 1) % n];
            add(CubicBounds(a.p, a.out, b.in, b.p));
        }
        return r;
    }
    for (const auto& child : Children())
        if (auto b = child->Bounds()) add(*b);
    return r;
}

void Art::Transform(const HostMatrix& m, double lineScale, std::int32_t flags) {
    if (type_ == kArtPath) {
        if (flags & kTransformGeometry) segments.Transform(m);
        if (flags & kTransformStrokeWidth) {
            PathStyle scaled = Style();
            scaled.stroke.width *= lineScale;
            style_ = std::make_shared<const PathStyle>(scaled);
        }
        return;
    }
    for (const auto& child : Children()) child->Transform(m, lineScale, flags);
}

Document::Document(std::string path) : filePath(std::move(path)), canvas(kDefaultCanvas) {
    auto view = std::make_unique<DocumentView>();
    view->centre = {kDefaultPageWidth / 2, kDefaultPageHeight / 2};
    views.push_back(std::move(view));
}

Layer& Document::AddLayer(const std::string& name) {
    layers.push_back(std::make_unique<Layer>(name));
    currentLayer = layers.back().get();
    return *currentLayer;
}

bool Document::HasLayer(const Layer* layer) const {
    return std::any_of(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; });
}

bool Document::HasView(const DocumentView* view) const {
    return std::any_of(views.begin(), views.end(), [view](const auto& v) { return v.get() == view; });
}

}  // namespace vkhost
