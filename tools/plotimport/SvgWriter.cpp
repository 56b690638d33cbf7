// SVG output. Formatting numbers is the bulk of the work for a large import, so paths are formatted in
// blocks on several threads into buffers of their own and written in order.
#include "SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "NumberFormat.h"

// Without threads (a build for a platform that has none, or by choice) blocks are formatted one after the
// other; the output is the same.
#ifndef PLOTIMPORT_THREADS
#ifdef __EMSCRIPTEN__
#define PLOTIMPORT_THREADS 0
#else
#define PLOTIMPORT_THREADS 1
#endif
#endif
#if PLOTIMPORT_THREADS
#include <atomic>
#include <thread>
#endif

namespace plotimport {

namespace {

// About this many anchors go into one block of work (a megabyte or two of text).
constexpr std::size_t kBlockAnchors = 1 << 16;
// Below this many anchors one thread is quicker than starting others.
constexpr std::size_t kParallelAnchors = 1 << 17;
constexpr unsigned kMaxThreads = 8;

// An append-only text buffer written through a raw cursor: the caller reserves room for what it is about to
// write, so the hot loop formats numbers straight into place without the bookkeeping of std::string. Each
// thread has one; they sit on cache lines of their own, since the size changes with every character.
class alignas(64) Text {
public:
    void Clear() { size_ = 0; }
    const char* Data() const { return data_.get(); }
    std::size_t Size() const { return size_; }
    void Reserve(std::size_t more) {
        if (size_ + more <= capacity_) return;
        const std::size_t capacity = std::max(capacity_ * 2, size_ + more);
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (size_ != 0) std::copy(data_.get(), data_.get() + size_, grown.get());
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    // Unchecked: within what Reserve made room for.
    void Put(char c) { data_[size_++] = c; }
    void Put(const char* s, std::size_t n) {
        std::copy(s, s + n, data_.get() + size_);
        size_ += n;
    }
    template <std::size_t N>
    void Put(const char (&s)[N]) {
        Put(s, N - 1);
    }
    char* Cursor() { return data_.get() + size_; }
    void Advance(char* to) { size_ = static_cast<std::size_t>(to - data_.get()); }
    // Checked.
    void Append(const std::string& s) {
        Reserve(s.size());
        Put(s.data(), s.size());
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// The longest number AppendNumber writes (a double's shortest form) and the most one anchor takes:
// " C" and six numbers with their separators.
constexpr std::size_t kNumberChars = kShortestChars;
constexpr std::size_t kAnchorChars = 2 + 6 * (kNumberChars + 1);

// See AppendNumber.
void PutNumber(Text& out, double v) {
    if (v == 0) v = 0;  // no "-0"
    char* at = out.Cursor();
    const float f = static_cast<float>(v);
    out.Advance(std::isfinite(f) && static_cast<double>(f) == v ? FormatShortest(at, f) : FormatShortest(at, v));
}

void Include(Bounds& b, Point p) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
}

// One coordinate of B(t) = (1-t)^3 a + 3(1-t)^2 t b + 3(1-t) t^2 c + t^3 d.
double CubicAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Widens `bounds` by the interior extremes of one coordinate of the cubic: the roots in (0, 1) of
// B'(t) / 3 = A t^2 + B t + C with A = -a + 3b - 3c + d, B = 2(a - 2b + c), C = b - a.
template <class Emit>
void CubicExtremes(double a, double b, double c, double d, Emit emit) {
    const double qa = -a + 3 * b - 3 * c + d;
    const double qb = 2 * (a - 2 * b + c);
    const double qc = b - a;
    auto keep = [&](double t) {
        if (t > 0 && t < 1) emit(CubicAt(a, b, c, d, t), t);
    };
    if (qa == 0) {
        if (qb != 0) keep(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    keep((-qb + root) / (2 * qa));
    keep((-qb - root) / (2 * qa));
}

// A piece from a to b is straight when both direction points sit on their anchors.
bool Straight(const Anchor& a, const Anchor& b) { return a.out == a.p && b.in == b.p; }

void IncludePiece(Bounds& r, const Anchor& a, const Anchor& b) {
    Include(r, b.p);
    if (Straight(a, b)) return;
    CubicExtremes(a.p.x, a.out.x, b.in.x, b.p.x, [&](double x, double t) {
        Include(r, {x, CubicAt(a.p.y, a.out.y, b.in.y, b.p.y, t)});
    });
    CubicExtremes(a.p.y, a.out.y, b.in.y, b.p.y, [&](double y, double t) {
        Include(r, {CubicAt(a.p.x, a.out.x, b.in.x, b.p.x, t), y});
    });
}

void Unite(std::optional<Bounds>& into, const std::optional<Bounds>& b) {
    if (!b) return;
    if (!into) {
        into = b;
        return;
    }
    Include(*into, {b->left, b->bottom});
    Include(*into, {b->right, b->top});
}

void AppendHex(std::string& out, const Rgb& c) {
    static const char kDigits[] = "0123456789abcdef";
    out += '#';
    for (double channel : {c.r, c.g, c.b}) {
        const int v = static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
}

// Page numbers are rounded outwards to hundredths of a point by the caller; two decimals show them whole.
void AppendFixed(std::string& out, double v) { AppendTwoDecimals(out, v); }

void PutPair(Text& out, const Point& p) {
    PutNumber(out, p.x);
    out.Put(' ');
    PutNumber(out, p.y);
}

// At most kAnchorChars.
void PutPiece(Text& out, const Anchor& a, const Anchor& b) {
    if (Straight(a, b)) {
        out.Put(" L");
    } else {
        out.Put(" C");
        PutPair(out, a.out);
        out.Put(' ');
        PutPair(out, b.in);
        out.Put(' ');
    }
    PutPair(out, b.p);
}

void AppendAttribute(std::string& out, const char* name, double value) {
    out.append(" ").append(name).append("=\"");
    AppendNumber(out, value);
    out += '"';
}

void AppendStyle(std::string& out, const DrawnPath& path) {
    out += " fill=\"";
    if (path.fill.on)
        AppendHex(out, path.fill.colour);
    else
        out += "none";
    out += '"';
    if (path.fill.on && path.evenOdd) out += " fill-rule=\"evenodd\"";
    out += " stroke=\"";
    if (path.stroke.on)
        AppendHex(out, path.stroke.colour);
    else
        out += "none";
    out += '"';
    if (!path.stroke.on) return;
    AppendAttribute(out, "stroke-width", path.strokeWidth);
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    if (path.cap > 0 && path.cap < 3) out.append(" stroke-linecap=\"").append(kCaps[path.cap]).append("\"");
    if (path.join > 0 && path.join < 3) out.append(" stroke-linejoin=\"").append(kJoins[path.join]).append("\"");
    // SVG refuses a miter limit below 1.
    if (path.join == 0 && path.miterLimit >= 1) AppendAttribute(out, "stroke-miterlimit", path.miterLimit);
    if (!path.dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < path.dashes.size(); ++i) {
            if (i != 0) out += ' ';
            AppendNumber(out, path.dashes[i]);
        }
        out += '"';
        if (path.dashOffset != 0) AppendAttribute(out, "stroke-dashoffset", path.dashOffset);
    }
}

void PutPath(Text& out, const DrawnPath& path, std::string& style) {
    const std::vector<Anchor>& a = path.anchors;
    // The anchors, the way back of a closed path, and the frame around them.
    out.Reserve((a.size() + 1) * kAnchorChars + 32);
    out.Put("<path d=\"");
    if (!a.empty()) {
        out.Put('M');
        PutPair(out, a[0].p);
        for (std::size_t i = 1; i < a.size(); ++i) PutPiece(out, a[i - 1], a[i]);
        if (path.closed) {
            // Z draws the straight way back; a curved way back is drawn first and then closed.
            if (a.size() > 1 && !Straight(a.back(), a.front())) PutPiece(out, a.back(), a.front());
            out.Put(" Z");
        }
    }
    out.Put('"');
    style.clear();
    AppendStyle(style, path);
    style += "/>\n";
    out.Append(style);
}

// Consecutive runs of paths of about kBlockAnchors anchors each: [starts[k], starts[k + 1]).
std::vector<std::size_t> Blocks(const Drawing& drawing, std::size_t& totalAnchors) {
    std::vector<std::size_t> starts{0};
    std::size_t inBlock = 0;
    totalAnchors = 0;
    for (std::size_t i = 0; i < drawing.PathCount(); ++i) {
        const std::size_t n = drawing.AnchorCount(i);
        totalAnchors += n;
        inBlock += n;
        if (inBlock >= kBlockAnchors) {
            starts.push_back(i + 1);
            inBlock = 0;
        }
    }
    if (starts.back() != drawing.PathCount()) starts.push_back(drawing.PathCount());
    return starts;
}

// Runs work(k) for k in [first, last) on `threads` threads (inline for one).
template <class Work>
void RunBlocks(std::size_t first, std::size_t last, unsigned threads, Work work) {
    if (threads <= 1 || last - first <= 1) {
        for (std::size_t k = first; k < last; ++k) work(k, 0u);
        return;
    }
#if PLOTIMPORT_THREADS
    std::atomic<std::size_t> next{first};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (std::size_t k; (k = next.fetch_add(1)) < last;) work(k, t);
        });
    for (std::thread& th : pool) th.join();
#endif
}

}  // namespace

std::optional<Bounds> PathBounds(const DrawnPath& path) {
    const std::vector<Anchor>& a = path.anchors;
    if (a.empty()) return std::nullopt;
    Bounds r{a[0].p.x, a[0].p.y, a[0].p.x, a[0].p.y};
    for (std::size_t i = 1; i < a.size(); ++i) IncludePiece(r, a[i - 1], a[i]);
    if (path.closed && a.size() > 1) IncludePiece(r, a.back(), a.front());
    return r;
}

void AppendNumber(std::string& out, double v) {
    Text text;
    text.Reserve(kNumberChars);
    PutNumber(text, v);
    out.append(text.Data(), text.Size());
}

bool WriteSvg(const Drawing& drawing, std::FILE* out) {
    std::size_t totalAnchors = 0;
    const std::vector<std::size_t> starts = Blocks(drawing, totalAnchors);
    const std::size_t blocks = starts.size() - 1;
#if PLOTIMPORT_THREADS
    const unsigned threads = totalAnchors < kParallelAnchors
                                 ? 1u
                                 : std::max(1u, std::min(kMaxThreads, std::thread::hardware_concurrency()));
#else
    const unsigned threads = 1;
    (void)kParallelAnchors;
    (void)kMaxThreads;
#endif
    std::vector<DrawnPath> scratch(threads);

    // First pass: the bounds of the art and the widest stroke.
    std::vector<std::optional<Bounds>> blockBounds(blocks);
    std::vector<double> blockWidest(blocks, 0.0);
    RunBlocks(0, blocks, threads, [&](std::size_t k, unsigned t) {
        for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
            drawing.FillPath(i, scratch[t]);
            Unite(blockBounds[k], PathBounds(scratch[t]));
            if (scratch[t].stroke.on) blockWidest[k] = std::max(blockWidest[k], scratch[t].strokeWidth);
        }
    });
    std::optional<Bounds> art;
    double widest = 0;
    for (std::size_t k = 0; k < blocks; ++k) {
        Unite(art, blockBounds[k]);
        widest = std::max(widest, blockWidest[k]);
    }

    // The page: the art widened by half the widest stroke and a margin of 1% of its larger side (at least a
    // point), rounded outwards to hundredths of a point.
    const Bounds b = art.value_or(Bounds{0, 0, 0, 0});
    const double margin = widest / 2 + std::max(1.0, 0.01 * std::max(b.right - b.left, b.top - b.bottom));
    const double left = std::floor((b.left - margin) * 100) / 100, right = std::ceil((b.right + margin) * 100) / 100;
    const double bottom = std::floor((b.bottom - margin) * 100) / 100, top = std::ceil((b.top + margin) * 100) / 100;

    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendFixed(head, right - left);
    head += "pt\" height=\"";
    AppendFixed(head, top - bottom);
    // scale(1,-1) maps host y to SVG's -y, so the art occupies SVG y from -top to -bottom.
    head += "pt\" viewBox=\"";
    AppendFixed(head, left);
    head += ' ';
    AppendFixed(head, -top);
    head += ' ';
    AppendFixed(head, right - left);
    head += ' ';
    AppendFixed(head, top - bottom);
    head += "\">\n<g transform=\"scale(1,-1)\">\n";
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();

    // Second pass: rounds of one block per thread, written in order.
    std::vector<Text> text(threads);
    std::vector<std::string> style(threads);
    for (std::size_t first = 0; ok && first < blocks; first += threads) {
        const std::size_t last = std::min(blocks, first + threads);
        RunBlocks(first, last, threads, [&](std::size_t k, unsigned t) {
            (void)t;
            Text& s = text[k - first];
            s.Clear();
            DrawnPath& path = scratch[k - first];
            for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
                drawing.FillPath(i, path);
                PutPath(s, path, style[k - first]);
            }
        });
        for (std::size_t k = first; ok && k < last; ++k)
            ok = std::fwrite(text[k - first].Data(), 1, text[k - first].Size(), out) == text[k - first].Size();
    }
    static const char kTail[] = "</g>\n</svg>\n";
    return ok && std::fwrite(kTail, 1, sizeof kTail - 1, out) == sizeof kTail - 1;
}

}  // namespace plotimport
