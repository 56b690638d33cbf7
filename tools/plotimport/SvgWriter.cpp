// SVG output. Formatting numbers is the bulk of the work for a large import, so paths are formatted in
// blocks on a pool of threads into a ring of buffers, and each block is written, in order, while later ones
// are still being formatted.
#include "SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "BlockPipeline.h"
#include "NumberFormat.h"
#include "StreamWrite.h"

namespace plotimport {

namespace {

// About this many anchors go into one block of work (a megabyte or two of text). Nothing can be written
// before the first block is formatted, and the writing thread writes a block several times faster than a
// worker formats one, while every worker starts at once: so the first blocks are small and grow slowly, from
// kFirstBlockAnchors by 3/10 each, to at most kEarlyBlockAnchors for the first kEarlyBlocks blocks. Doubling
// up to the full size made the writing wait for the first large block (10 MB of polylines: 5 to 9 ms of 17).
constexpr std::size_t kBlockAnchors = 1 << 16;
constexpr std::size_t kFirstBlockAnchors = 1 << 12;
constexpr std::size_t kEarlyBlockAnchors = 1 << 15;
constexpr std::size_t kEarlyBlocks = 32;
// Below this many anchors one thread is quicker than starting others.
constexpr std::size_t kParallelAnchors = 1 << 17;
// Workers: every processor but the one the writing thread needs, up to kMaxThreads. Formatting is most of
// the writing, and it scales: on 15 processors, 14 workers against 8 took the arcs file's writing from 44 to
// 38 ms and the 100 MB polylines' from 85 to 78.
constexpr unsigned kMaxThreads = 16;

// An append-only text buffer written through a raw cursor: the caller reserves room for what it is about to
// write, so the hot loop formats numbers straight into place without the bookkeeping of std::string. Each
// slot of the ring has one; they sit on cache lines of their own, since the size changes with every character.
class alignas(64) Text {
public:
    void Clear() { size_ = 0; }
    // Writes v's shortest text (within what Reserve made room for).
    void PutSingle(float v) {
        char* at = Cursor();
        Advance(FormatShortest(at, v));
    }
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

// The box that a piece's four control points must lie strictly inside for its extremes to be passed over:
// `box` narrowed on every side. The curve lies in the box of its control points, and CubicAt's rounding moves
// a value at most 9 epsilon times the largest control coordinate beyond it (four products of at most four
// roundings, three sums, weights that sum to (u + t)^3 with u = 1 - t rounded). Points inside `box` are no
// larger than its largest coordinate, and the narrowing is a billionth of that: far more than the rounding,
// and than the rounding of the narrowing itself. Worked out once per path; a NaN or an infinity in `box`
// leaves nothing inside.
struct Narrowed {
    double left, bottom, right, top;
    explicit Narrowed(const Bounds& box) {
        const double largest = std::max(std::max(std::fabs(box.left), std::fabs(box.right)),
                                        std::max(std::fabs(box.bottom), std::fabs(box.top)));
        const double margin = 1e-9 * largest + 1e-290;
        left = box.left + margin;
        right = box.right - margin;
        bottom = box.bottom + margin;
        top = box.top - margin;
    }
    // Every comparison is made, without a branch on each: a NaN among the points fails one.
    bool Holds(const Point& p) const { return (left < p.x) & (p.x < right) & (bottom < p.y) & (p.y < top); }
    bool HoldsPiece(const Anchor& a, const Anchor& b) const {
        return Holds(a.p) & Holds(a.out) & Holds(b.in) & Holds(b.p);
    }
};

// Widens `r` by the piece from a to b: its end anchor, and the extremes of its curve. `known`, when given, is a
// box the piece's bounds will be united with, narrowed: extremes strictly inside it cannot change that union
// (the piece's anchors, in `r` too, lie inside it as well), so a piece inside it needs no extremes.
void IncludePiece(Bounds& r, const Anchor& a, const Anchor& b, const Narrowed* known = nullptr) {
    Include(r, b.p);
    if (Straight(a, b)) return;
    if (known != nullptr && known->HoldsPiece(a, b)) return;
    CubicExtremes(a.p.x, a.out.x, b.in.x, b.p.x, [&](double x, double t) {
        Include(r, {x, CubicAt(a.p.y, a.out.y, b.in.y, b.p.y, t)});
    });
    CubicExtremes(a.p.y, a.out.y, b.in.y, b.p.y, [&](double y, double t) {
        Include(r, {CubicAt(a.p.x, a.out.x, b.in.x, b.p.x, t), y});
    });
}

// Where a path's anchors come from: a filled DrawnPath, or a drawing's single-precision storage read in place
// (widened to double, as FillPath would).
struct FilledAnchors {
    const std::vector<Anchor>& a;
    std::size_t Size() const { return a.size(); }
    Anchor operator[](std::size_t k) const { return a[k]; }
};
struct StoredAnchors {
    const SinglePrecisionPoints& s;
    std::size_t Size() const { return s.count; }
    Anchor operator[](std::size_t k) const {
        const Point p{s.anchors[2 * k], s.anchors[2 * k + 1]};
        if (s.handles == nullptr) return {p, p, p};
        const float* h = s.handles + 4 * k;
        return {p, {h[0], h[1]}, {h[2], h[3]}};
    }
};

// Stored anchors without handles make only straight pieces, so their bounds are the anchors' extremes. Taken
// over the floats themselves, which widen to doubles exactly and in the same order, so the result is the
// general loop's; a comparison that fails (a NaN) keeps the extreme found so far, as Include does.
std::optional<Bounds> CornerBounds(const float* xy, std::size_t n) {
    if (n == 0) return std::nullopt;
    float left = xy[0], right = xy[0], bottom = xy[1], top = xy[1];
    for (std::size_t k = 1; k < n; ++k) {
        const float x = xy[2 * k], y = xy[2 * k + 1];
        left = x < left ? x : left;
        right = right < x ? x : right;
        bottom = y < bottom ? y : bottom;
        top = top < y ? y : top;
    }
    return Bounds{left, bottom, right, top};
}

// The bounds of a path's anchors and pieces; `knownBox`, when given, is a box they will be united with (see
// IncludePiece).
template <class Anchors>
std::optional<Bounds> BoundsOf(const Anchors& a, bool closed, const Bounds* knownBox = nullptr) {
    const std::size_t n = a.Size();
    if (n == 0) return std::nullopt;
    const std::optional<Narrowed> narrowed = knownBox ? std::optional<Narrowed>(Narrowed(*knownBox)) : std::nullopt;
    const Narrowed* known = narrowed ? &*narrowed : nullptr;
    Anchor previous = a[0];
    Bounds r{previous.p.x, previous.p.y, previous.p.x, previous.p.y};
    for (std::size_t i = 1; i < n; ++i) {
        const Anchor next = a[i];
        IncludePiece(r, previous, next, known);
        previous = next;
    }
    if (closed && n > 1) IncludePiece(r, previous, a[0], known);
    return r;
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

// See AppendNumber.
void PutNumber(Text& out, double v) {
    if (v == 0) v = 0;  // no "-0"
    const float f = static_cast<float>(v);
    if (std::isfinite(f) && static_cast<double>(f) == v)
        out.PutSingle(f);
    else
        out.Advance(FormatShortest(out.Cursor(), v));
}

// A length in millimetres, as the Inkscape flavour writes every coordinate and length: the host value
// times the point size, rounded to single precision.
float Millimetres(double points) { return static_cast<float>(points * kMillimetresPerPoint); }

void PutSingle(Text& out, float v) {
    if (v == 0) v = 0;  // no "-0"
    out.PutSingle(v);
}

// How the points of a flavour are written.
struct PlainPoints {
    static void Put(Text& out, const Point& p) {
        PutNumber(out, p.x);
        out.Put(' ');
        PutNumber(out, p.y);
    }
};
struct MillimetrePoints {
    static void Put(Text& out, const Point& p) {
        PutSingle(out, Millimetres(p.x));
        out.Put(' ');
        PutSingle(out, Millimetres(-p.y));
    }
};

// At most kAnchorChars.
template <class Points>
void PutPiece(Text& out, const Anchor& a, const Anchor& b) {
    if (Straight(a, b)) {
        out.Put(" L");
    } else {
        out.Put(" C");
        Points::Put(out, a.out);
        out.Put(' ');
        Points::Put(out, b.in);
        out.Put(' ');
    }
    Points::Put(out, b.p);
}

// A length of the style: points in the plain flavour, millimetres in the Inkscape flavour.
void AppendLength(std::string& out, double value, bool mm) {
    if (!mm) {
        AppendNumber(out, value);
        return;
    }
    char text[kShortestChars];
    float v = Millimetres(value);
    if (v == 0) v = 0;
    out.append(text, FormatShortest(text, v));
}

void AppendAttribute(std::string& out, const char* name, double value, bool mm) {
    out.append(" ").append(name).append("=\"");
    AppendLength(out, value, mm);
    out += '"';
}

void AppendStyle(std::string& out, const DrawnPath& path, bool mm) {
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
    AppendAttribute(out, "stroke-width", path.strokeWidth, mm);
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    if (path.cap > 0 && path.cap < 3) out.append(" stroke-linecap=\"").append(kCaps[path.cap]).append("\"");
    if (path.join > 0 && path.join < 3) out.append(" stroke-linejoin=\"").append(kJoins[path.join]).append("\"");
    // SVG refuses a miter limit below 1. The limit is a ratio, the same in any unit.
    if (path.join == 0 && path.miterLimit >= 1) AppendAttribute(out, "stroke-miterlimit", path.miterLimit, false);
    if (!path.dashes.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < path.dashes.size(); ++i) {
            if (i != 0) out += ' ';
            AppendLength(out, path.dashes[i], mm);
        }
        out += '"';
        if (path.dashOffset != 0) AppendAttribute(out, "stroke-dashoffset", path.dashOffset, mm);
    }
}

bool SamePaint(const Paint& a, const Paint& b) {
    return a.on == b.on && a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b;
}

// The style attributes of the last path written and their text, with the end of the element. Consecutive
// paths nearly always share their style (every path of an import has the same stroke), and formatting it
// costs more than a short path's numbers, so it is formatted once for each run of paths that share it. Two
// styles that compare equal write the same text (a negative zero reads as zero); a NaN never compares equal
// and is formatted afresh.
class StyleText {
public:
    const std::string& For(const DrawnPath& path, bool mm) {
        if (!valid_ || !SameStyle(path)) {
            text_.clear();
            AppendStyle(text_, path, mm);
            text_ += "/>\n";
            last_.fill = path.fill;
            last_.stroke = path.stroke;
            last_.strokeWidth = path.strokeWidth;
            last_.cap = path.cap;
            last_.join = path.join;
            last_.miterLimit = path.miterLimit;
            last_.dashes = path.dashes;
            last_.dashOffset = path.dashOffset;
            last_.evenOdd = path.evenOdd;
            valid_ = true;
        }
        return text_;
    }

private:
    bool SameStyle(const DrawnPath& p) const {
        return SamePaint(p.fill, last_.fill) && SamePaint(p.stroke, last_.stroke) && p.evenOdd == last_.evenOdd &&
               p.strokeWidth == last_.strokeWidth && p.cap == last_.cap && p.join == last_.join &&
               p.miterLimit == last_.miterLimit && p.dashes == last_.dashes && p.dashOffset == last_.dashOffset;
    }
    DrawnPath last_;  // its style only
    bool valid_ = false;
    std::string text_;
};

// `path` gives the style; the anchors come from `a`.
template <class Points, class Anchors>
void PutPath(Text& out, const Anchors& a, const DrawnPath& path, StyleText& style, bool mm) {
    const std::size_t n = a.Size();
    // The anchors, the way back of a closed path, and the frame around them.
    out.Reserve((n + 1) * kAnchorChars + 32);
    out.Put("<path d=\"");
    if (n != 0) {
        const Anchor first = a[0];
        Anchor previous = first;
        out.Put('M');
        Points::Put(out, first.p);
        for (std::size_t i = 1; i < n; ++i) {
            const Anchor next = a[i];
            PutPiece<Points>(out, previous, next);
            previous = next;
        }
        if (path.closed) {
            // Z draws the straight way back; a curved way back is drawn first and then closed.
            if (n > 1 && !Straight(previous, first)) PutPiece<Points>(out, previous, first);
            out.Put(" Z");
        }
    }
    out.Put('"');
    out.Append(style.For(path, mm));
}

// Text of a name for XML content and attribute values: markup characters escaped, characters XML does not
// allow (controls) as spaces, and bytes that are not UTF-8 as U+FFFD.
std::string XmlText(const std::string& name) {
    std::string out;
    const std::size_t n = name.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t length = 0;
        unsigned long code = 0;
        if (c >= 0xc2 && c <= 0xdf) length = 2, code = c & 0x1f;
        else if (c >= 0xe0 && c <= 0xef) length = 3, code = c & 0x0f;
        else if (c >= 0xf0 && c <= 0xf4) length = 4, code = c & 0x07;
        if (length != 0 && i + length <= n) {
            for (std::size_t k = 1; k < length; ++k) {
                const unsigned char t = static_cast<unsigned char>(name[i + k]);
                if ((t & 0xc0) != 0x80) {
                    length = 0;
                    break;
                }
                code = (code << 6) | (t & 0x3f);
            }
        } else {
            length = 0;
        }
        // Overlong forms, surrogates, beyond U+10FFFF and the two non-characters XML excludes.
        const bool fine = length != 0 && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                          !(code >= 0xd800 && code <= 0xdfff) && code <= 0x10ffff && code != 0xfffe && code != 0xffff;
        if (fine) {
            out.append(name, i, length);
            i += length;
        } else {
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    return out;
}

// An XML id made from a name: letters, digits, '-' and '_' kept, anything else as '_', a leading '_' when
// the name does not start with a letter, and a number added when the id is taken.
std::string IdFor(const std::string& name, std::vector<std::string>& taken) {
    std::string id;
    for (char ch : name) {
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == '-' || ch == '_';
        id += keep ? ch : '_';
    }
    if (id.empty() || !((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z'))) id.insert(0, "_");
    std::string unique = id;
    for (int n = 2; std::find(taken.begin(), taken.end(), unique) != taken.end(); ++n)
        unique = id + "_" + std::to_string(n);
    taken.push_back(unique);
    return unique;
}

// A run of consecutive paths of one named group, with the tags around it.
struct GroupRun {
    std::size_t first, end;  // paths [first, end)
    std::string open;
};

std::vector<GroupRun> GroupRuns(const Drawing& drawing, bool inkscape, std::vector<std::string>& takenIds) {
    std::vector<GroupRun> runs;
    if (drawing.GroupCount() == 0) return runs;
    for (std::size_t i = 0; i < drawing.PathCount(); ++i) {
        const std::size_t g = drawing.GroupOf(i);
        if (g == 0 || g > drawing.GroupCount()) continue;
        if (!runs.empty() && runs.back().end == i && drawing.GroupOf(i - 1) == g) {
            runs.back().end = i + 1;
            continue;
        }
        const std::string name = drawing.GroupName(g);
        const std::string label = XmlText(name);
        GroupRun run{i, i + 1, "<g id=\"" + IdFor(name, takenIds) + "\""};
        if (inkscape)
            run.open += " inkscape:groupmode=\"layer\" inkscape:label=\"" + label + "\">\n";
        else
            run.open += ">\n<title>" + label + "</title>\n";
        runs.push_back(std::move(run));
    }
    return runs;
}

// Consecutive runs of paths of about kBlockAnchors anchors each, the first ones smaller (see kBlockAnchors):
// [starts[k], starts[k + 1]).
std::vector<std::size_t> Blocks(const Drawing& drawing, std::size_t& totalAnchors) {
    std::vector<std::size_t> starts{0};
    std::size_t inBlock = 0, blockAnchors = kFirstBlockAnchors;
    totalAnchors = 0;
    for (std::size_t i = 0; i < drawing.PathCount(); ++i) {
        const std::size_t n = drawing.AnchorCount(i);
        totalAnchors += n;
        inBlock += n;
        if (inBlock >= blockAnchors) {
            starts.push_back(i + 1);
            inBlock = 0;
            const std::size_t largest = starts.size() <= kEarlyBlocks ? kEarlyBlockAnchors : kBlockAnchors;
            blockAnchors = std::min(blockAnchors + blockAnchors * 3 / 10, largest);
        }
    }
    if (starts.back() != drawing.PathCount()) starts.push_back(drawing.PathCount());
    return starts;
}

unsigned ThreadsFor(std::size_t totalAnchors, unsigned asked) {
    if (!BlockPipeline::Threaded() || totalAnchors < kParallelAnchors) return 1;
    // Each one asked for is started; a bound keeps a careless caller from starting thousands.
    if (asked != 0) return std::min(asked, 64u);
    const unsigned processors = BlockPipeline::HardwareThreads();
    return std::min(kMaxThreads, processors <= 2 ? processors : processors - 1);
}

bool Put(std::FILE* out, const std::string& s) { return std::fwrite(s.data(), 1, s.size(), out) == s.size(); }

// The document's head, from the bounds of the art and its widest stroke. The page: the art widened by half
// the widest stroke and a margin of 1% of its larger side (at least a point), rounded outwards to hundredths
// of the page unit (points, or millimetres for Inkscape). The Inkscape flavour's head takes the ids
// "namedview1" and "layer1".
std::string Head(const Drawing& drawing, bool inkscape, const std::optional<Bounds>& art, double widest) {
    const Bounds b = art.value_or(Bounds{0, 0, 0, 0});
    const double margin = widest / 2 + std::max(1.0, 0.01 * std::max(b.right - b.left, b.top - b.bottom));
    const double unit = inkscape ? kMillimetresPerPoint : 1.0;
    const double left = std::floor((b.left - margin) * unit * 100) / 100;
    const double right = std::ceil((b.right + margin) * unit * 100) / 100;
    const double bottom = std::floor((b.bottom - margin) * unit * 100) / 100;
    const double top = std::ceil((b.top + margin) * unit * 100) / 100;
    const char* const unitName = inkscape ? "mm" : "pt";

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    if (inkscape) {
        text +=
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
            "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" version=\"1.1\" width=\"";
    } else {
        text +=
            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    }
    AppendFixed(text, right - left);
    text += unitName;
    text += "\" height=\"";
    AppendFixed(text, top - bottom);
    // With y flipped (by the group's scale(1,-1), or in the numbers), the art occupies SVG y from -top to
    // -bottom.
    text += unitName;
    text += "\" viewBox=\"";
    AppendFixed(text, left);
    text += ' ';
    AppendFixed(text, -top);
    text += ' ';
    AppendFixed(text, right - left);
    text += ' ';
    AppendFixed(text, top - bottom);
    text += "\">\n";
    if (inkscape) {
        std::string layer = drawing.LayerName();
        if (layer.empty()) layer = "Layer 1";
        text += "<sodipodi:namedview id=\"namedview1\" inkscape:document-units=\"mm\"/>\n";
        text += "<g id=\"layer1\" inkscape:groupmode=\"layer\" inkscape:label=\"" + XmlText(layer) + "\">\n";
    } else {
        text += "<g transform=\"scale(1,-1)\">\n";
    }
    return text;
}

}  // namespace

std::optional<Bounds> PathBounds(const DrawnPath& path) { return BoundsOf(FilledAnchors{path.anchors}, path.closed); }

void AppendNumber(std::string& out, double v) {
    Text text;
    text.Reserve(kNumberChars);
    PutNumber(text, v);
    out.append(text.Data(), text.Size());
}

// What each worker changes with every path, on cache lines of its own.
struct alignas(64) SvgWorkerState {
    DrawnPath path;
    StyleText style;
};

struct SvgWriter::State {
    const Drawing& drawing;
    const bool inkscape;
    std::size_t totalAnchors = 0;
    const std::vector<std::size_t> starts;
    const std::size_t blocks;
    BlockPipeline pipeline;
    std::vector<SvgWorkerState> workers;
    std::vector<std::optional<Bounds>> blockBounds;
    std::vector<double> blockWidest;
    std::vector<Text> text;
    // The bounds of the art and its widest stroke, once every block is measured.
    bool measured = false;
    std::optional<Bounds> art;
    double widest = 0;

    State(const Drawing& d, const SvgOptions& options)
        : drawing(d),
          inkscape(options.flavour == SvgFlavour::kInkscape),
          starts(Blocks(d, totalAnchors)),
          blocks(starts.size() - 1),
          pipeline(ThreadsFor(totalAnchors, options.threads)),
          workers(pipeline.Workers()),
          blockBounds(blocks),
          blockWidest(blocks, 0.0) {}

    // The bounds of block k's art and its widest stroke.
    void MeasureBlock(std::size_t k, unsigned t) {
        // Gathered here and stored once: the neighbouring blocks' results share cache lines with these, and
        // other workers are writing them.
        std::optional<Bounds> bounds;
        double widestHere = 0.0;
        for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
            DrawnPath& path = workers[t].path;
            const SinglePrecisionPoints stored = drawing.StoredPoints(i);
            if (stored.anchors != nullptr) {
                drawing.FillStyle(i, path);
                // Once the block has bounds, most curves lie inside them and need no extremes.
                const Bounds* known = bounds ? &*bounds : nullptr;
                Unite(bounds, stored.handles == nullptr ? CornerBounds(stored.anchors, stored.count)
                                                        : BoundsOf(StoredAnchors{stored}, path.closed, known));
            } else {
                drawing.FillPath(i, path);
                Unite(bounds, PathBounds(path));
            }
            if (path.stroke.on) widestHere = std::max(widestHere, path.strokeWidth);
        }
        blockBounds[k] = bounds;
        blockWidest[k] = widestHere;
    }

    // Takes block k's measure into the art's; true once it was the last.
    bool TakeMeasure(std::size_t k) {
        Unite(art, blockBounds[k]);
        widest = std::max(widest, blockWidest[k]);
        measured = k + 1 == blocks;
        return measured;
    }

    // The paths of block k as text in ring slot `slot`, within the tags of their named groups.
    void FormatBlock(const std::vector<GroupRun>& runs, std::size_t k, std::size_t slot, unsigned t) {
        Text& s = text[slot];
        s.Clear();
        DrawnPath& path = workers[t].path;
        StyleText& style = workers[t].style;
        // The first run that ends after this block's first path.
        auto run = std::upper_bound(runs.begin(), runs.end(), starts[k],
                                    [](std::size_t i, const GroupRun& r) { return i < r.end; });
        for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
            if (run != runs.end() && run->first == i) s.Append(run->open);
            const SinglePrecisionPoints stored = drawing.StoredPoints(i);
            if (stored.anchors != nullptr) {
                drawing.FillStyle(i, path);
                if (inkscape)
                    PutPath<MillimetrePoints>(s, StoredAnchors{stored}, path, style, true);
                else
                    PutPath<PlainPoints>(s, StoredAnchors{stored}, path, style, false);
            } else {
                drawing.FillPath(i, path);
                if (inkscape)
                    PutPath<MillimetrePoints>(s, FilledAnchors{path.anchors}, path, style, true);
                else
                    PutPath<PlainPoints>(s, FilledAnchors{path.anchors}, path, style, false);
            }
            if (run != runs.end() && run->end == i + 1) {
                s.Append("</g>\n");
                ++run;
            }
        }
    }
};

SvgWriter::SvgWriter(const Drawing& drawing, const SvgOptions& options)
    : state_(std::make_unique<State>(drawing, options)) {}

SvgWriter::~SvgWriter() = default;

void SvgWriter::Measure() {
    State& st = *state_;
    if (st.measured || st.blocks == 0) return;
    st.pipeline.Run(
        st.blocks, [&](std::size_t k, std::size_t, unsigned t) { st.MeasureBlock(k, t); },
        [&](std::size_t k, std::size_t) {
            st.TakeMeasure(k);
            return true;
        });
}

bool SvgWriter::Write(std::FILE* out) {
    State& st = *state_;
    // The group tags depend on the paths alone; the ids the head takes come first.
    std::vector<std::string> takenIds;
    if (st.inkscape) takenIds = {"namedview1", "layer1"};
    const std::vector<GroupRun> runs = GroupRuns(st.drawing, st.inkscape, takenIds);
    st.text.resize(st.pipeline.Slots());
    const std::size_t blocks = st.blocks;
    auto head = [&] { return Put(out, Head(st.drawing, st.inkscape, st.art, st.widest)); };
    // Measured already (or nothing to measure): the head goes first.
    bool ok = !(st.measured || blocks == 0) || head();
    if (ok && blocks > 0) {
        // One run of the pipeline: the blocks not yet measured, measured in order, then every block formatted
        // in order. The head is written once the last block is measured, while the workers already format the
        // first blocks of text; the text follows it block by block.
        const std::size_t measuring = st.measured ? 0 : blocks;
        ok = st.pipeline.Run(
            measuring + blocks,
            [&](std::size_t k, std::size_t slot, unsigned t) {
                if (k < measuring)
                    st.MeasureBlock(k, t);
                else
                    st.FormatBlock(runs, k - measuring, slot, t);
            },
            [&](std::size_t k, std::size_t slot) {
                if (k >= measuring) return WriteInPieces(out, st.text[slot].Data(), st.text[slot].Size());
                return !st.TakeMeasure(k) || head();
            });
    }
    static const char kTail[] = "</g>\n</svg>\n";
    return ok && std::fwrite(kTail, 1, sizeof kTail - 1, out) == sizeof kTail - 1;
}

bool WriteSvg(const Drawing& drawing, std::FILE* out, const SvgOptions& options) {
    SvgWriter writer(drawing, options);
    return writer.Write(out);
}

}  // namespace plotimport
