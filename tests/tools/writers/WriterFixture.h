// Small drawings that exercise every part of the SVG writer: straight and curved pieces, closed paths with a
// straight and a curved way back, an empty path, fills with both rules, grey and RGB paint, caps, joins,
// miter limits, dashes, and coordinates that are and are not single-precision values.
#ifndef VK_TESTS_TOOLS_WRITERS_WRITERFIXTURE_H
#define VK_TESTS_TOOLS_WRITERS_WRITERFIXTURE_H

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Drawing.h"

namespace writertest {

inline plotimport::Anchor Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}}; }

inline plotimport::PathList StyleFixture() {
    using namespace plotimport;
    PathList list;
    DrawnPath p;
    p.anchors = {Corner(0, 0), Corner(283.46414, 0), Corner(283.46414, 212.59811), Corner(0, 212.59811)};
    p.closed = true;
    p.stroke = {true, {0, 0, 0}};
    p.strokeWidth = 0.25;
    p.miterLimit = 1;
    list.paths.push_back(p);

    p = DrawnPath{};
    p.anchors = {{{10, 10}, {10, 10}, {20, 30}}, {{50, 10}, {40, 30}, {60, -5}}, {{70.125, 40.5}, {65, 30}, {70.125, 40.5}}};
    p.closed = true;  // a curved way back from the last anchor to the first
    p.anchors[0].in = {0.1, 5};
    p.fill = {true, {1, 0.5, 0.25}};
    p.evenOdd = true;
    p.stroke = {true, {0.2, 0.4, 0.6}};
    p.strokeWidth = 1.5;
    p.cap = 1;
    p.join = 1;
    list.paths.push_back(p);

    p = DrawnPath{};
    p.anchors = {Corner(-1e-7, 1e7), Corner(0.1, -0.2), Corner(1.0 / 3.0, 2.0 / 3.0), Corner(123456789.0, -0.0)};
    p.stroke = {true, {0, 0, 0}};
    p.strokeWidth = 0.1;  // not a single-precision value
    p.cap = 2;
    p.join = 2;
    p.dashes = {3, 1.5, 0.25};
    p.dashOffset = 0.75;
    list.paths.push_back(p);

    p = DrawnPath{};  // no anchors at all
    p.fill = {true, {0, 0, 0}};
    list.paths.push_back(p);

    p = DrawnPath{};
    p.anchors = {Corner(5, 5)};
    p.closed = true;
    p.fill = {true, {2, -1, 0.5}};  // out of range channels are clamped
    p.stroke = {false, {0, 0, 0}};
    list.paths.push_back(p);

    p = DrawnPath{};
    p.anchors = {Corner(1, 2), Corner(3, 4)};
    p.stroke = {true, {0.5, 0.5, 0.5}};
    p.strokeWidth = 2;
    p.join = 0;
    p.miterLimit = 0.5;  // below 1: not written
    p.dashes = {2};
    list.paths.push_back(p);
    return list;
}

// A drawing large enough to be formatted in many blocks: a seeded walk of polylines with a curve now and
// then, in single-precision host coordinates.
inline plotimport::PathList LargeFixture(std::size_t paths, std::size_t anchorsPerPath) {
    using namespace plotimport;
    PathList list;
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(static_cast<float>((state >> 8) % 1134000) / 10.0f);
    };
    for (std::size_t i = 0; i < paths; ++i) {
        DrawnPath p;
        for (std::size_t k = 0; k < anchorsPerPath; ++k) {
            const double x = next(), y = next();
            Anchor a = Corner(x, y);
            if (k % 17 == 5) a.in = {next(), next()};
            p.anchors.push_back(a);
        }
        p.closed = i % 5 == 0;
        p.stroke = {true, {0, 0, 0}};
        p.strokeWidth = 0.25;
        list.paths.push_back(std::move(p));
    }
    return list;
}

// The same drawing with its points kept in single precision and read in place, as a host that stores them
// so hands them out; its paths must have single-precision coordinates.
class StoredDrawing : public plotimport::PathList {
public:
    explicit StoredDrawing(const plotimport::PathList& from) : PathList(from) {
        for (const plotimport::DrawnPath& p : paths) {
            std::vector<float> anchors, handles;
            bool corners = true;
            for (const plotimport::Anchor& a : p.anchors) {
                anchors.insert(anchors.end(), {static_cast<float>(a.p.x), static_cast<float>(a.p.y)});
                handles.insert(handles.end(), {static_cast<float>(a.in.x), static_cast<float>(a.in.y),
                                               static_cast<float>(a.out.x), static_cast<float>(a.out.y)});
                corners = corners && a.in == a.p && a.out == a.p;
            }
            if (corners) handles.clear();
            anchors_.push_back(std::move(anchors));
            handles_.push_back(std::move(handles));
        }
    }
    plotimport::SinglePrecisionPoints StoredPoints(std::size_t i) const override {
        static const float kNone[2] = {0, 0};
        return {anchors_[i].empty() ? kNone : anchors_[i].data(), handles_[i].empty() ? nullptr : handles_[i].data(),
                paths[i].anchors.size()};
    }
    void FillStyle(std::size_t i, plotimport::DrawnPath& out) const override {
        out = paths[i];
        out.anchors.clear();  // what the writer must not use
    }
    void FillPath(std::size_t, plotimport::DrawnPath&) const override { ADD_FAILURE() << "FillPath called"; }

private:
    std::vector<std::vector<float>> anchors_, handles_;
};

}  // namespace writertest

#endif
