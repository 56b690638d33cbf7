// The panel settings an import runs with, as the driver takes them (the exported record, checked and with its
// defaults filled in, becomes this).
#ifndef VK_INTERPRETER_IMPORTSETTINGS_H
#define VK_INTERPRETER_IMPORTSETTINGS_H

#include <cstdint>

namespace vk {

struct ImportSettings {
    static constexpr std::int16_t kDetect = -1;
    std::int16_t dialect = kDetect;  // kDetect, or the dialect code of the plotter state (0 HP-GL, 2 GP-GL)
    double mediaWidth = 0.0;         // millimetres; 0 and 0 for no media
    double mediaHeight = 0.0;
    bool initialised = false;        // IN before the first byte
    bool penLayers = false;          // a layer per pen
};

}  // namespace vk

#endif
