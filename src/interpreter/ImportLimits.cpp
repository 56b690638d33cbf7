// The import's allowance of hand-overs to the builder.
#include "interpreter/ImportLimits.h"

#include <vk/VkError.h>

namespace vk {

bool HandOverBudget::Take() {
    if (remaining_ <= 0) {
        exhausted_ = true;
        return false;
    }
    --remaining_;
    return true;
}

unsigned long HandOverBudget::AddLine(double x0, double y0, double x1, double y1, int prevPenDown,
                                      int newComponent) {
    if (!Take()) return gMakeErrCode(1, kImportLimitCode);
    return builder_.AddLine(x0, y0, x1, y1, prevPenDown, newComponent);
}

unsigned long HandOverBudget::AddArc(double sx, double sy, double cx, double cy, double ex, double ey,
                                     double sweep, int direction, int prevPenDown, int newComponent) {
    if (!Take()) return gMakeErrCode(1, kImportLimitCode);
    return builder_.AddArc(sx, sy, cx, cy, ex, ey, sweep, direction, prevPenDown, newComponent);
}

}  // namespace vk
