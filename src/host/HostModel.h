// The stand-in host's document model: documents with layers, art trees of groups and paths, views, and the
// geometric queries the suites answer (bounds, transforms). Coordinates are points, y growing upwards.
#ifndef VK_HOST_HOSTMODEL_H
#define VK_HOST_HOSTMODEL_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace vkhost {

class Art {
public:
    explicit Art(ArtType type);
    ~Art();
    Art(const Art&) = delete;
    Art& operator=(const Art&) = delete;

    ArtType Type() const { return type_; }
    Art* Parent() const { return parent_; }
    // Children from the top of the stacking order to the bottom.
    const std::vector<std::unique_ptr<Art>>& Children() const { return children_; }
    Art* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Art* NextSibling() const;

    // Puts `art` at `placement` relative to this art; the placed art, or null when the placement does not
    // apply (a child placement on a path, a sibling placement on an art without parent, an unknown code).
    Art* Place(std::unique_ptr<Art> art, short placement);
    // Takes this art out of its parent.
    std::unique_ptr<Art> Detach();

    // Path contents (groups keep them empty).
    std::vector<PathSegment> segments;
    bool closed = false;
    PathStyle style{};

    // The tight bounds of the geometry (curves, not their direction points); nothing for an empty art.
    std::optional<HostRect> Bounds() const;
    // Applies m to every point of this art and the paths inside it.
    void Transform(const HostMatrix& m, double lineScale, std::int32_t flags);

    // Whether `art` is an art that exists now (handles from a module are checked against this).
    static bool IsLive(const Art* art);

private:
    ArtType type_;
    Art* parent_ = nullptr;
    std::vector<std::unique_ptr<Art>> children_;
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
