// The import report: what the driver and the plotter state's tallies tell about one import, in the exported
// record of VkIm.h.
#ifndef VK_INTERPRETER_IMPORTREPORT_H
#define VK_INTERPRETER_IMPORTREPORT_H

#include <vk/VkIm.h>

#include "interpreter/PLTFirmState.h"

namespace vk {

// A report of nothing: every count 0, every offset -1, the size field set to the library's record size.
VKIMPORTREPORT EmptyReport();

// Fills the tallies of the report from the plotter state at the end of an import: the commands recognised and
// not drawn (in the order they first occurred), the unknown bytes, the plotter errors, the chords, paths and
// points made, a label left open and the capped figures. `penLayers` tells whether the pen choices had an effect.
void TakeTallies(const PLTFirmState& state, bool penLayers, VKIMPORTREPORT& report);

}  // namespace vk

#endif
