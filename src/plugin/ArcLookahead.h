// Arc conversion ahead of the drawing. Drawing an arc record means converting it into Bezier pieces and their
// points into host coordinates, pure arithmetic that is a good part of drawing a file of arcs. While the
// drawer works through one path, the lookahead reads the arc records of the paths after it, in the order the
// trace will reach them, and worker threads convert them.
//
// The drawer still reads every record itself, in its own order, and hands it to Take: the converted segments
// are used only when the record read ahead holds the same bits in every field the conversion reads, so what
// is drawn is the conversion of the record the drawer read, whatever changed in the document meanwhile. A
// record that does not match starts the reading ahead again after the current path. The library is only
// ever called on the drawer's own thread; the workers touch nothing but the records and segments of the
// lookahead.
#ifndef VK_PLUGIN_ARCLOOKAHEAD_H
#define VK_PLUGIN_ARCLOOKAHEAD_H

#include <vk/VkTypes.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "host/HostInterface.h"

namespace vkplugin {

// The host segments of one arc record, as the drawer hands them over: each Bezier piece's anchor, in point
// and out point. Appends to `out`; a pure function of the record.
void AppendArcSegments(const VKARCPOINT& arc, std::vector<vkhost::PathSegment>& out);

class ArcLookahead {
public:
    // For one trace of the paths of a layer with that mask. Nothing is read or started before the drawing
    // has converted enough arcs itself for the lookahead to pay, nor ever in a build without threads.
    explicit ArcLookahead(unsigned char traceMask);
    ~ArcLookahead();
    ArcLookahead(const ArcLookahead&) = delete;
    ArcLookahead& operator=(const ArcLookahead&) = delete;

    // The segments of `arc`, the next arc record the drawer takes, in `path`; count receives their number.
    // Null when they were not converted ahead: the caller converts the record itself. Valid until the next
    // call.
    const vkhost::PathSegment* Take(void* path, const VKARCPOINT& arc, std::size_t& count);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vkplugin

#endif
