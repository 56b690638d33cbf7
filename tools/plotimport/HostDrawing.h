// The stand-in host's document seen as a drawing.
#ifndef PLOTIMPORT_HOSTDRAWING_H
#define PLOTIMPORT_HOSTDRAWING_H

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
    // The layer that holds the first path (the import's), or the first layer when none does.
    std::string LayerName() const override { return layerName_; }

private:
    std::vector<const vkhost::Art*> paths_;
    std::string layerName_;
};

}  // namespace plotimport

#endif
