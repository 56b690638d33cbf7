// The stand-in host's document model: documents with layers, art trees of groups and paths, views, and the
// geometric queries the suites answer (bounds, transforms). Coordinates are points, y growing upwards.
#ifndef VK_HOST_HOSTMODEL_H
#define VK_HOST_HOSTMODEL_H

#include <cstdint>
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
    const std::vector<std::unique_ptr<Art>>& Children() const {
        MergePlacedOnTop();
        return children_;
    }
    Art* FirstChild() const;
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
    // The host command whose NewArt made this art; 0 for art made otherwise. Undoing that command removes
    // the art, so its own changes during the command need no undo steps.
    std::uint64_t createdInCommand = 0;

    // The tight bounds of the geometry (curves, not their direction points); nothing for an empty art.
    std::optional<HostRect> Bounds() const;
    // Applies m to every point of this art and the paths inside it.
    void Transform(const HostMatrix& m, double lineScale, std::int32_t flags);

    // Whether `art` is an art that exists now (handles from a module are checked against this).
    static bool IsLive(const Art* art);

private:
    // Moves the arts placed on top since the last read to the front of children_, topmost first.
    void MergePlacedOnTop() const;
    // This art's index in its parent's children_ (the parent's arts placed on top merged first).
    std::size_t IndexInParent() const;

    ArtType type_;
    Art* parent_ = nullptr;
    // An importer places thousands of arts one by one on top of the same group. Inserting each at the front
    // of the list would move the whole list every time, so those arts wait in placedOnTop_ (in the order
    // placed, the topmost last) and join children_ in one move when the list is next read in order. The
    // stacking order is always placedOnTop_ reversed, then children_.
    mutable std::vector<std::unique_ptr<Art>> children_;
    mutable std::vector<std::unique_ptr<Art>> placedOnTop_;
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
