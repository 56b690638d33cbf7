// Art trees, bounds and transforms of the stand-in host.
#include "host/HostModel.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vkhost {

namespace {

std::unordered_set<const Art*>& LiveArts() {
    static std::unordered_set<const Art*> live;
    return live;
}

// The art IsLive last found live. A module checks the same path once for every segment it stores, so this
// spares the set lookup; an art forgets it here when destroyed.
const Art* gLastLive = nullptr;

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

HostPoint Apply(const HostMatrix& m, HostPoint p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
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

Art::Art(ArtType type) : type_(type) { LiveArts().insert(this); }

Art::~Art() {
    placedOnTop_.clear();
    children_.clear();
    LiveArts().erase(this);
    if (gLastLive == this) gLastLive = nullptr;
}

bool Art::IsLive(const Art* art) {
    if (art == nullptr) return false;
    if (art == gLastLive) return true;
    if (LiveArts().count(art) == 0) return false;
    gLastLive = art;
    return true;
}

void Art::MergePlacedOnTop() const {
    if (placedOnTop_.empty()) return;
    children_.insert(children_.begin(), std::make_move_iterator(placedOnTop_.rbegin()),
                     std::make_move_iterator(placedOnTop_.rend()));
    placedOnTop_.clear();
}

std::size_t Art::IndexInParent() const {
    parent_->MergePlacedOnTop();
    const auto& siblings = parent_->children_;
    if (indexHint_ < siblings.size() && siblings[indexHint_].get() == this) return indexHint_;
    const auto self = std::find_if(siblings.begin(), siblings.end(),
                                   [this](const std::unique_ptr<Art>& a) { return a.get() == this; });
    indexHint_ = static_cast<std::size_t>(self - siblings.begin());
    return indexHint_;
}

Art* Art::FirstChild() const {
    if (!placedOnTop_.empty()) return placedOnTop_.back().get();
    if (children_.empty()) return nullptr;
    children_.front()->indexHint_ = 0;
    return children_.front().get();
}

Art* Art::NextSibling() const {
    if (parent_ == nullptr) return nullptr;
    const std::size_t next = IndexInParent() + 1;
    const auto& siblings = parent_->children_;
    if (next >= siblings.size()) return nullptr;
    siblings[next]->indexHint_ = next;
    return siblings[next].get();
}

Art* Art::Place(std::unique_ptr<Art> art, short placement) {
    Art* placed = art.get();
    auto insertInto = [&](Art& parent, std::size_t index) {
        art->parent_ = &parent;
        art->indexHint_ = index;
        parent.children_.insert(parent.children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(art));
    };
    switch (placement) {
    case kPlaceFirstChild:
        if (type_ != kArtGroup) return nullptr;
        art->parent_ = this;
        placedOnTop_.push_back(std::move(art));
        return placed;
    case kPlaceLastChild:
        if (type_ != kArtGroup) return nullptr;
        // The arts waiting in placedOnTop_ lie above children_, so the bottom is the end of children_.
        insertInto(*this, children_.size());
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
    auto& onTop = parent_->placedOnTop_;
    if (!onTop.empty() && onTop.back().get() == this) {
        // The art placed on top last, as when a command that placed many is undone step by step.
        self = std::move(onTop.back());
        onTop.pop_back();
    } else {
        auto& siblings = parent_->children_;
        const std::size_t index = IndexInParent();
        if (index == siblings.size()) return nullptr;
        self = std::move(siblings[index]);
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
    }
    parent_ = nullptr;
    return self;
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
        if (flags & kTransformGeometry) {
            for (PathSegment& s : segments) {
                s.p = Apply(m, s.p);
                s.in = Apply(m, s.in);
                s.out = Apply(m, s.out);
            }
        }
        if (flags & kTransformStrokeWidth) style.stroke.width *= lineScale;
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
