// Shared pieces of the end-to-end importer tests: plot files written into a temporary folder, the import
// through the exported function, and a read-back of layer 0 of the resulting document through the exported
// document API only.
#ifndef VK_TESTS_INTERPRETER_IMPORTTESTSUPPORT_H
#define VK_TESTS_INTERPRETER_IMPORTTESTSUPPORT_H

#include <gtest/gtest.h>
#include <vk/Vk.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace importtest {

// One component of a path as the API reports it.
struct Component {
    short type = -1;                     // 2 Bezier, 5 arc
    std::vector<VKBEZIERPOINT> points;   // Bezier points
    std::vector<VKARCPOINT> arcs;        // arc records
};

// One path of layer 0 as the API reports it.
struct Path {
    int closed = -1;
    unsigned char flags = 0;
    VKCOLOR color;
    int hasColor = 0;
    std::string colorName;
    VKRECT bounds{0, 0, 0, 0};
    std::vector<Component> components;
};

// A layer of the active document (layer 0 unless told): its name and its paths in tree order.
struct Document {
    std::string layerName;
    short layerCount = 0;
    std::vector<Path> paths;
};

inline Document ReadActiveDocument(short layerIndex = 0) {
    Document doc;
    EXPECT_EQ(0u, VkGiGetLayerCount(&doc.layerCount));
    if (doc.layerCount <= layerIndex) return doc;
    void* layer = nullptr;
    EXPECT_EQ(0u, VkGiGetLayer(&layer, layerIndex));
    char name[256] = {};
    EXPECT_EQ(0u, VkGiGetLayerName(layer, name));
    doc.layerName = name;
    void* art = nullptr;
    EXPECT_EQ(0u, VkGiGetArtFirstChild(layer, &art));
    for (; art != nullptr; VkGiGetArtSibling(art, &art)) {
        short type = -1;
        EXPECT_EQ(0u, VkGiGetArtType(art, &type));
        EXPECT_EQ(4, type) << "an import's layer holds only paths";
        Path path;
        EXPECT_EQ(0u, VkGiGetPathClosed(art, &path.closed));
        EXPECT_EQ(0u, VkGiGetPathAttrFlag(art, &path.flags));
        EXPECT_EQ(0u, VkGiGetPathColor(2, art, &path.color, &path.hasColor));
        char colorName[256] = {};
        EXPECT_EQ(0u, VkGiGetPathColorName(2, art, colorName));
        path.colorName = colorName;
        EXPECT_EQ(0u, VkGiGetArtBounds(art, &path.bounds));
        void* part = nullptr;
        EXPECT_EQ(0u, VkGiGetArtFirstChild(art, &part));
        for (; part != nullptr; VkGiGetArtSibling(part, &part)) {
            Component component;
            EXPECT_EQ(0u, VkGiGetArtType(part, &component.type));
            long count = 0;
            EXPECT_EQ(0u, VkGiGetPathSegmentCount(part, &count));
            for (long i = 0; i < count; ++i) {
                if (component.type == 2) {
                    VKBEZIERPOINT point;
                    EXPECT_EQ(0u, VkGiGetBezierPoint(part, i, &point));
                    component.points.push_back(point);
                } else if (component.type == 5) {
                    VKARCPOINT arc;
                    EXPECT_EQ(0u, VkGiGetArcPoint(part, i, &arc));
                    component.arcs.push_back(arc);
                }
            }
            path.components.push_back(component);
        }
        doc.paths.push_back(path);
    }
    return doc;
}

// The structure of the paths in one line: per path "C" (closed) or "O" (open), then its components, "B" and
// the point count or "A" and the arc count; paths separated by " | ". "PU0,0;PD10,0;" gives "O:B2".
inline std::string Outline(const Document& doc) {
    std::string text;
    for (const Path& path : doc.paths) {
        if (!text.empty()) text += " | ";
        text += path.closed == 1 ? "C:" : (path.closed == 0 ? "O:" : "?:");
        bool first = true;
        for (const Component& c : path.components) {
            if (!first) text += ",";
            first = false;
            if (c.type == 2) {
                text += "B" + std::to_string(c.points.size());
            } else if (c.type == 5) {
                text += "A" + std::to_string(c.arcs.size());
            } else {
                text += "T" + std::to_string(c.type);
            }
        }
    }
    return text;
}

// A temporary folder per test, removed afterwards; every test starts with an empty document store.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0u, VkGiDeleteAllDocuments());
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() / ("vk_import_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        VkGiDeleteAllDocuments();
    }

    // Writes `bytes` into a file of the test's folder and returns its path.
    std::string WriteFile(const std::string& bytes, const std::string& name = "plot.plt") {
        std::filesystem::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    // Imports `bytes` into a new document with the step size `step`; returns the result code.
    unsigned long Import(const std::string& bytes, double step = 0.0) {
        short index = -1;
        return VkImPLTToVIF(WriteFile(bytes).c_str(), 0, &index, &step);
    }

    // Imports `bytes` and reads the new document back; the import must succeed.
    Document ImportOk(const std::string& bytes, double step = 0.0) {
        EXPECT_EQ(0u, Import(bytes, step)) << bytes;
        return ReadActiveDocument();
    }

    std::filesystem::path dir_;
};

inline std::string Etx(std::string text) {
    for (char& c : text) {
        if (c == '|') c = '\x03';
    }
    return text;
}

}  // namespace importtest

#endif
