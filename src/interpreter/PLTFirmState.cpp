// The process-wide plotter state record and its reset to the state at the start of an import.
#include "interpreter/PLTFirmState.h"

#include <type_traits>

namespace vk {

static_assert(std::is_trivially_copyable<PLTFirmState>::value, "the state record is plain data");

PLTFirmState& FirmState() {
    static PLTFirmState state;
    return state;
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

}  // namespace vk
