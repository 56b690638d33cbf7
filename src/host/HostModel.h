// The stand-in host's document model: documents with layers, art trees of groups and paths, views, and the
// geometric queries the suites answer (bounds, transforms). Coordinates are points, y growing upwards.
#ifndef VK_HOST_HOSTMODEL_H
#define VK_HOST_HOSTMODEL_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace vkhost {

// A point as the host keeps it: single precision, as every coordinate the host stores.
struct StoredPoint {
    float h, v;
};
// The direction points of one anchor.
struct StoredHandles {
    StoredPoint in, out;
};

// The segments of a path, kept compact. Most anchors of a drawing are corners whose direction points lie on
// the anchor: while every segment is one, only the anchors are stored (8 bytes a segment). The first segment
// with a direction point off its anchor adds a second array with the direction points of every segment
// (16 bytes more a segment), in step with the anchors; the first smooth (not corner) segment adds a byte a
// segment that marks it. Coordinates are rounded to single precision as they are stored, and read back
// widened to double. Storage filled by Store in one run takes exactly the room it needs.
class PathSegments {
public:
    PathSegments() = default;
    PathSegments(const PathSegments& other);
    PathSegments& operator=(const PathSegments& other);
    PathSegments(std::initializer_list<PathSegment> segments) { Store(0, segments.begin(), segments.size()); }
    PathSegments(const std::vector<PathSegment>& segments) { Store(0, segments.data(), segments.size()); }
    ~PathSegments();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Segment i (below size()), widened to double.
    PathSegment operator[](std::size_t i) const;

    // Segments [index, index + count) become copies of `segments`; index is at most size(), and the path grows
    // when the run reaches beyond its end.
    void Store(std::size_t index, const PathSegment* segments, std::size_t count);
    // Store of `count` corners whose direction points are their anchors, given by the anchors alone.
    void StoreCorners(std::size_t index, const HostPoint* anchors, std::size_t count);
    void Set(std::size_t index, const PathSegment& segment) { Store(index, &segment, 1); }
    void Append(const PathSegment& segment) { Store(size_, &segment, 1); }
    // Keeps the first `count` segments (count at most size()).
    void Truncate(std::size_t count) { size_ = count; }
    // Applies `m` to every stored point.
    void Transform(const HostMatrix& m);

    // The storage itself, for readers that walk many segments: anchors (size() of them); the direction points
    // of every segment, or null while every direction point lies on its anchor; a byte a segment that is 1
    // for a smooth segment, or null while every segment is a corner.
    const StoredPoint* Anchors() const { return anchors_; }
    const StoredHandles* Handles() const { return handles_; }
    const std::uint8_t* Smooth() const { return smooth_; }

private:
    void Reserve(std::size_t count, bool exact);
    void AddHandles();
    void AddSmooth();
    void Release();

    StoredPoint* anchors_ = nullptr;
    StoredHandles* handles_ = nullptr;
    std::uint8_t* smooth_ = nullptr;
    std::uint32_t size_ = 0, capacity_ = 0;
};

// Whether two styles are the same bit for bit (a style shared by several paths stays shared only then).
bool SameStyle(const PathStyle& a, const PathStyle& b);

class Art final {
public:
    explicit Art(ArtType type);
    ~Art();
    Art(const Art&) = delete;
    Art& operator=(const Art&) = delete;

    ArtType Type() const { return type_; }
    Art* Parent() const { return parent_; }
    // Children from the top of the stacking order to the bottom.
    const std::vector<std::unique_ptr<Art>>& Children() const {
        MergePlacedOnTop();
        return Lists().children;
    }
    Art* FirstChild() const;
    Art* NextSibling() const;

    // Puts `art` at `placement` relative to this art; the placed art, or null when the placement does not
    // apply (a child placement on a path, a sibling placement on an art without parent, an unknown code).
    Art* Place(std::unique_ptr<Art> art, short placement);
    // Takes this art out of its parent.
    std::unique_ptr<Art> Detach();

    // Path contents (groups keep them empty).
    PathSegments segments;
    // The style, shared by the paths given the same one one after another (an import gives thousands of paths
    // one style).
    const PathStyle& Style() const { return *style_; }
    void SetStyle(const PathStyle& style);
    void SetStyle(std::shared_ptr<const PathStyle> style) { style_ = std::move(style); }
    const std::shared_ptr<const PathStyle>& SharedStyle() const { return style_; }
    // The art's name (SetArtName); empty unless one was given.
    const std::string& Name() const;
    void SetName(const std::string& name);
    // The host command whose NewArt made this art; 0 for art made otherwise. Undoing that command removes
    // the art, so its own changes during the command need no undo steps.
    std::uint64_t createdInCommand = 0;
    // Beside type_ below, so that the two share one word.
    bool closed = false;

    // The tight bounds of the geometry (curves, not their direction points); nothing for an empty art.
    std::optional<HostRect> Bounds() const;
    // Applies m to every point of this art and the paths inside it.
    void Transform(const HostMatrix& m, double lineScale, std::int32_t flags);

    // Whether `art` is an art that exists now (handles from a module are checked against this). Arts made
    // with new (make_unique) live in the host's art slots, which answer this without a search; an art made
    // otherwise (on the stack) is never live.
    static bool IsLive(const Art* art);
    static void* operator new(std::size_t size);
    static void operator delete(void* art) noexcept;

private:
    // Moves the arts placed on top since the last read to the front of children_, topmost first.
    void MergePlacedOnTop() const;
    // This art's index in its parent's children_ (the parent's arts placed on top merged first).
    std::size_t IndexInParent() const;

    ArtType type_;
    Art* parent_ = nullptr;
    std::shared_ptr<const PathStyle> style_;
    // Out of line: few arts have a name, and an unnamed art pays one pointer for it.
    std::unique_ptr<std::string> name_;
    // An importer places thousands of arts one by one on top of the same group. Inserting each at the front
    // of the list would move the whole list every time, so those arts wait in placedOnTop (in the order
    // placed, the topmost last) and join children in one move when the list is next read in order. The
    // stacking order is always placedOnTop reversed, then children.
    struct ChildLists {
        std::vector<std::unique_ptr<Art>> children;
        std::vector<std::unique_ptr<Art>> placedOnTop;
    };
    // Made on first use: a path never has children, and a drawing holds very many paths.
    ChildLists& Lists() const {
        if (!lists_) lists_ = std::make_unique<ChildLists>();
        return *lists_;
    }
    mutable std::unique_ptr<ChildLists> lists_;
    // Where this art was last found among its siblings: walking the children with NextSibling, or taking
    // out the art just walked to, then finds each art at once instead of searching the list.
    mutable std::size_t indexHint_ = 0;
};

class Layer {
public:
    explicit Layer(std::string name) : name(std::move(name)), group_(std::make_unique<Art>(kArtGroup)) {}
    std::string name;
    bool editable = true;
    bool visible = true;
    // The layer's own group, holding its art.
    Art& Group() const { return *group_; }

private:
    std::unique_ptr<Art> group_;
};

class DocumentView {
public:
    HostPoint centre{0, 0};
};

class Document {
public:
    explicit Document(std::string filePath);
    std::string filePath;
    HostRect canvas;  // the largest area art may occupy
    std::vector<std::unique_ptr<Layer>> layers;
    Layer* currentLayer = nullptr;
    std::vector<std::unique_ptr<DocumentView>> views;

    Layer& AddLayer(const std::string& name);
    bool HasLayer(const Layer* layer) const;
    bool HasView(const DocumentView* view) const;
};

// Values of a new document: a Letter page with the view centred on it, and the host's 16383-point canvas.
constexpr double kDefaultPageWidth = 612.0;
constexpr double kDefaultPageHeight = 792.0;
constexpr HostRect kDefaultCanvas = {-8191.5, 8191.5, 8191.5, -8191.5};

// Bounds of the cubic from p0 with direction points c1, c2 to p3 (extremes of the curve itself).
HostRect CubicBounds(HostPoint p0, HostPoint c1, HostPoint c2, HostPoint p3);

}  // namespace vkhost

#endif
