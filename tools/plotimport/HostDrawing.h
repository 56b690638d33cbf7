// The stand-in host's document seen as a drawing.
#ifndef PLOTIMPORT_HOSTDRAWING_H
#define PLOTIMPORT_HOSTDRAWING_H

#include <cstdint>
#include <string>
#include <vector>

#include "Drawing.h"

namespace vkhost {
class Document;
class Art;
}  // namespace vkhost

namespace plotimport {

// The paths of a host document's layers, read in place; the document must outlive the drawing.
class HostDrawing : public Drawing {
public:
    explicit HostDrawing(const vkhost::Document& document);
    std::size_t PathCount() const override { return paths_.size(); }
    std::size_t AnchorCount(std::size_t i) const override;
    void FillPath(std::size_t i, DrawnPath& out) const override;
    // The host's own single-precision storage.
    SinglePrecisionPoints StoredPoints(std::size_t i) const override;
    void FillStyle(std::size_t i, DrawnPath& out) const override;
    // The layer that holds the first path (the import's), or the first layer when none does.
    std::string LayerName() const override { return layerName_; }
    // The named groups inside the layers (pen layers), in the order their first path is painted.
    std::size_t GroupCount() const override { return groupNames_.size(); }
    std::string GroupName(std::size_t group) const override { return groupNames_[group - 1]; }
    std::size_t GroupOf(std::size_t i) const override { return groupOf_.empty() ? 0 : groupOf_[i]; }

private:
    void Collect(const vkhost::Art& art, std::size_t group);

    std::vector<const vkhost::Art*> paths_;
    // Per path, its segment count, taken while the path is at hand: the writer asks for every path's count
    // before anything else, and a second walk over the paths costs a cache miss each.
    std::vector<std::uint32_t> anchorCounts_;
    std::vector<std::size_t> groupOf_;  // per path, while any group has a name
    std::vector<std::string> groupNames_;
    std::string layerName_;
};

}  // namespace plotimport

#endif
