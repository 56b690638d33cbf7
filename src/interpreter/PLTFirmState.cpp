// The process-wide plotter state record, its reset to the state at the start of an import, and the copy of
// what the builder wrote.
#include "interpreter/PLTFirmState.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace vk {

static_assert(std::is_trivially_copyable<PLTFirmState>::value, "the state record is plain data");

PLTFirmState& FirmState() {
    // On cache lines of its own: the reading thread writes the record all the time, and a variable of the
    // builder's that shared a line with it was a miss at every read.
    struct alignas(64) Lines {
        PLTFirmState state;
    };
    static Lines lines;
    return lines.state;
}

void ResetFirmState(PLTFirmState& state) {
    state = PLTFirmState{};
    state.term1 = 0x03;
    state.term2 = 0x03;
    state.paramCursor = state.params;
    state.arcDirection = 1;
    state.scaleX = 1.0;
    state.scaleY = 1.0;
    state.sign = ' ';
    state.nextSign = ' ';
    state.pen = 1;
}

void CopyBuilderFields(const PLTFirmState& from, PLTFirmState& to) {
    to.pathsMade = from.pathsMade;
    to.pointsMade = from.pointsMade;
    to.curPath = from.curPath;
    to.curBezier = from.curBezier;
    to.curArc = from.curArc;
    std::copy(std::begin(from.penLayerPen), std::end(from.penLayerPen), std::begin(to.penLayerPen));
    std::copy(std::begin(from.penLayer), std::end(from.penLayer), std::begin(to.penLayer));
    to.penLayerCount = from.penLayerCount;
    to.penLayersMade = from.penLayersMade;
    to.lastPenLayer = from.lastPenLayer;
    to.firstX = from.firstX;
    to.firstY = from.firstY;
    to.lastX = from.lastX;
    to.lastY = from.lastY;
}

}  // namespace vk
