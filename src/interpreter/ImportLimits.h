// The resource bounds of one import and the result codes that report them.
//
// One command hands the builder at most kMaxChordsPerFigure lines (PLTFirmState.h): a figure that would need
// more is drawn with that many, evenly spread, and the import ends with (1, kFigureCappedCode). One import
// hands the builder at most kMaxImportHandOvers lines and arcs plus kHandOversPerByte per byte of the file,
// pen-up moves included (a file of pen moves alone needs at least two bytes a move, and a full circle drawn
// with the finest chords needs some 500 hand-overs per byte of its command, so neither reaches the limit); the
// hand-over beyond it is refused, the interpreter stops, the path being drawn is finished as at the end of the
// file and the import ends with (1, kImportLimitCode). Every hand-over stores at most two points, so memory
// and time are bounded by a fixed amount plus an amount per byte of the file, whatever the file holds.
#ifndef VK_INTERPRETER_IMPORTLIMITS_H
#define VK_INTERPRETER_IMPORTLIMITS_H

#include "interpreter/PlotSink.h"

#include <cstdint>

namespace vk {

// (1, 30): a figure needed more chords than one command may hand over; it was drawn with fewer.
constexpr unsigned short kFigureCappedCode = 30;
// (1, 31): the import reached its allowance of hand-overs; what was drawn before it is kept.
constexpr unsigned short kImportLimitCode = 31;

// 2^22: 582 full circles at the finest automatic chord angle of 0.05 degrees (7200 chords each), or eleven
// figures at the per-command cap: about 0.5 s and 300 MB in an optimised build.
constexpr std::int64_t kMaxImportHandOvers = std::int64_t{1} << 22;

// What each byte of the file adds to the allowance. A GP-GL W circle without a chord angle is drawn with
// 7200 chords of 0.05 degrees from a command of some fifteen bytes (480 a byte), so a file of many such
// circles still imports whole, while a few kilobytes can ask for no more than a few million hand-overs.
constexpr std::int64_t kHandOversPerByte = 512;

// The result of a refused hand-over, gMakeErrCode(1, kImportLimitCode); out of line, as it comes once.
unsigned long HandOverRefused();

// Passes lines and arcs on to the builder until the import's allowance is used up, then refuses them with
// (1, kImportLimitCode) so that the interpreter stops where it is. The budget knows the builder's own type:
// with a final builder the hand-over reaches it by a direct call, and the count is kept inline, so the
// allowance costs one compare and one decrement per line rather than a second virtual call.
template <class Builder>
class HandOverBudget final : public PlotSink {
public:
    HandOverBudget(Builder& builder, std::int64_t allowance) : builder_(builder), remaining_(allowance) {}

    unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent) override {
        if (!Take()) return HandOverRefused();
        return builder_.AddLine(x0, y0, x1, y1, prevPenDown, newComponent);
    }
    unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                         int direction, int prevPenDown, int newComponent) override {
        if (!Take()) return HandOverRefused();
        return builder_.AddArc(sx, sy, cx, cy, ex, ey, sweep, direction, prevPenDown, newComponent);
    }

    // True once a hand-over was refused.
    bool Exhausted() const { return exhausted_; }

private:
    bool Take() {
        if (remaining_ <= 0) {
            exhausted_ = true;
            return false;
        }
        --remaining_;
        return true;
    }

    Builder& builder_;
    std::int64_t remaining_;
    bool exhausted_ = false;
};

}  // namespace vk

#endif
