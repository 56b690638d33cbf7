// The PNG decoder of the renderer tests. The C library's zlib (always present; the development headers need
// not be) inflates the image data.
#include "PngImage.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>

namespace tooltest {

namespace {

// Turns the bytes of a PNG into one grey byte per pixel. DecodePng walks the chunks, takes the
// size and channel count from IHDR and joins the IDAT payloads, then inflates them in one call and
// rebuilds the rows from top to bottom. BigEndian32 reads the chunk lengths and the image size;
// Paeth supplies the predictor for filter 4. The order matters: the channel count sets the row
// stride, and the stride sets the exact size the inflated data must have.
std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) | std::uint32_t{static_cast<unsigned char>(s[at + 3])};
}

// Picks the neighbour (left, above, upper left) nearest to a + b - c; ties go to a, then b, as the
// PNG standard fixes. With a=10, b=20, c=12 the estimate is 18, the distances are 8, 2 and 6, and
// b wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

}  // namespace

bool DecodePng(const std::string& png, GreyImage& image, std::string& why) {
    using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
    void* zlib = dlopen("libz.so.1", RTLD_NOW);
    if (zlib == nullptr) return why = "no libz.so.1", false;
    auto uncompress = reinterpret_cast<Uncompress>(dlsym(zlib, "uncompress"));
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return why = "not a PNG", false;
    std::string data;
    int channels = 0;
    // A chunk is length, type, payload and checksum, so 12 bytes is the least one can take. The
    // checksum is stepped over, not compared.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            image.width = static_cast<int>(BigEndian32(png, at + 8));
            image.height = static_cast<int>(BigEndian32(png, at + 12));
            const int depth = static_cast<unsigned char>(png[at + 16]), colour = static_cast<unsigned char>(png[at + 17]);
            const int interlace = static_cast<unsigned char>(png[at + 20]);
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) return why = "unexpected PNG kind", false;
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The IDAT chunks are slices of one zlib stream, so they must be joined before
            // inflating.
            data += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    // Each row carries a filter byte in front: 2 RGB pixels take 7 bytes.
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(image.height));
    unsigned long rawSize = raw.size();
    const int z = uncompress(raw.data(), &rawSize, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    dlclose(zlib);
    if (z != 0 || rawSize != raw.size()) return why = "image data does not inflate", false;

    // Undo the per-row filters (none, sub, up, average, Paeth), then blend onto white and take the luma.
    std::vector<unsigned char> prev(stride, 0), row(stride);
    image.grey.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* in = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        const int filter = in[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are a whole pixel back, not a byte, and count as 0 left of the first
            // pixel.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<std::size_t>(channels) ? prev[i - static_cast<std::size_t>(channels)] : 0;
            const int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The cast wraps modulo 256, as the filters require: 250 + 10 gives 4.
            row[i] = static_cast<unsigned char>(in[1 + i] + predictor);
        }
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
            const double alpha = channels == 4 ? p[3] / 255.0 : 1.0;
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            image.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(luma * alpha + 255 * (1 - alpha)));
        }
        std::swap(prev, row);
    }
    return true;
}

}  // namespace tooltest
