// PNG images read back for the renderer tests: 8-bit RGB or RGBA, decoded to grey levels.
#ifndef VK_TESTS_TOOLS_PNGIMAGE_H
#define VK_TESTS_TOOLS_PNGIMAGE_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

// An image as grey levels, 0 black to 255 white, transparency blended onto white.
struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    int At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};


// Decodes `png`; false with the reason in `why` when it is not such an image.
bool DecodePng(const std::string& png, GreyImage& image, std::string& why);

}  // namespace tooltest

#endif
