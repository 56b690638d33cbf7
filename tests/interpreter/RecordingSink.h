// Test support: a sink that records every hand-over as text, and a runner that feeds plot text through a
// fresh plotter state the way the import driver does.
#ifndef VK_TESTS_INTERPRETER_RECORDINGSINK_H
#define VK_TESTS_INTERPRETER_RECORDINGSINK_H

#include "foundation/Guard.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PLTFirmState.h"
#include "interpreter/PlotSink.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vk::test {

// Coordinates print with up to 10 significant digits, so whole plotter units print as integers.
inline std::string Num(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

struct Recorded {
    char kind;  // 'D' line with the pen down, 'U' line with the pen up, 'A' arc
    double v[7];
    int direction;
    int prevPenDown;
    int newComponent;

    // "D x0,y0 x1,y1", "U ...", "A sx,sy c=cx,cy e=ex,ey sweep dir"
    std::string Text() const {
        if (kind == 'A') {
            return "A " + Num(v[0]) + "," + Num(v[1]) + " c=" + Num(v[2]) + "," + Num(v[3]) + " e=" + Num(v[4]) + "," +
                   Num(v[5]) + " " + Num(v[6]) + " " + std::to_string(direction);
        }
        return std::string(1, kind) + " " + Num(v[0]) + "," + Num(v[1]) + " " + Num(v[2]) + "," + Num(v[3]);
    }
};

class RecordingSink : public PlotSink {
public:
    explicit RecordingSink(const PLTFirmState& state) : state_(state) {}

    unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent) override {
        events.push_back({state_.penDown ? 'D' : 'U', {x0, y0, x1, y1, 0, 0, 0}, 0, prevPenDown, newComponent});
        return failAt == events.size() ? failCode : 0;
    }
    unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                         int direction, int prevPenDown, int newComponent) override {
        events.push_back({'A', {sx, sy, cx, cy, ex, ey, sweep}, direction, prevPenDown, newComponent});
        return failAt == events.size() ? failCode : 0;
    }

    std::vector<Recorded> events;
    std::size_t failAt = 0;  // 1-based hand-over that returns failCode; 0 never
    unsigned long failCode = 0;

private:
    const PLTFirmState& state_;
};

// A fresh plotter state with a recording sink; Feed runs text through it as the driver does, in a guarded
// context, and returns the raised code.
struct Plotter {
    explicit Plotter(int dialect = 0, double stepSize = 1.0) : state(new PLTFirmState), sink(*state) {
        ResetFirmState(*state);
        state->dialect = static_cast<std::int16_t>(dialect);
        state->stepSize = stepSize;
        state->sink = &sink;
    }

    std::uint32_t Feed(const std::string& text) {
        return Guarded([&] {
            for (unsigned char byte : text) FeedByte(*state, byte);
        });
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Recorded& e : sink.events) out.push_back(e.Text());
        return out;
    }

    // Only the lines drawn with the pen down and the arcs.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (const Recorded& e : sink.events) {
            if (e.kind != 'U') out.push_back(e.Text());
        }
        return out;
    }

    std::unique_ptr<PLTFirmState> state;
    RecordingSink sink;
};

inline std::vector<std::string> DrawnBy(const std::string& text, int dialect = 0) {
    Plotter plotter(dialect);
    plotter.Feed(text);
    return plotter.Drawn();
}

inline std::vector<std::string> AllBy(const std::string& text, int dialect = 0) {
    Plotter plotter(dialect);
    plotter.Feed(text);
    return plotter.Texts();
}

}  // namespace vk::test

#endif
