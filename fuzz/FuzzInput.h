// A reader that decodes the values of a fuzz input from its bytes. When the bytes run out every read gives
// zero, so each input decodes to a complete sequence of values and short inputs stay meaningful.
#ifndef VK_FUZZ_FUZZINPUT_H
#define VK_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vkfuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    std::size_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // Multi-byte values are little-endian. The reads are separate statements: the order in which the operands
    // of one expression are evaluated is unspecified, and an input must decode alike with every compiler.
    std::uint16_t U16() {
        const unsigned low = Byte();
        const unsigned high = Byte();
        return static_cast<std::uint16_t>(low | (high << 8));
    }

    std::uint32_t U32() {
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | (high << 16);
    }

    // A value in [0, n), n > 0.
    unsigned Below(unsigned n) { return n <= 256 ? Byte() % n : U16() % n; }

    // A double that is usually an ordinary plotter-sized number but can be anything a double can hold: one
    // tag byte chooses between a small integer, a millimetre value with fractions, a large value, one of the
    // special values (zero of either sign, infinities, NaN, the extremes, the smallest subnormal) and a raw
    // bit pattern. Huge magnitudes are kept rare: they make every flattening run to its deepest split, which
    // is bounded but slow under the sanitizers, and would leave little time for everything else.
    double Real() {
        const std::uint8_t tag = Byte() % 16;
        if (tag <= 6) return static_cast<double>(static_cast<std::int8_t>(Byte()));
        if (tag <= 9) return static_cast<std::int16_t>(U16()) / 16.0;
        if (tag == 10) return static_cast<std::int8_t>(Byte()) / 128.0;
        if (tag <= 12) return static_cast<std::int32_t>(U32()) / 1024.0;
        if (tag == 13) {
            static constexpr double kSpecial[] = {
                0.0,
                -0.0,
                std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::quiet_NaN(),
                std::numeric_limits<double>::max(),
                -std::numeric_limits<double>::max(),
                std::numeric_limits<double>::denorm_min(),
                std::numeric_limits<double>::epsilon(),
                1e300,
                -1e300,
                2147483648.0,
                -2147483649.0,
                360.0,
                60.0,
                0.05,
            };
            return kSpecial[Byte() % (sizeof kSpecial / sizeof kSpecial[0])];
        }
        const std::uint64_t low = U32();
        const std::uint64_t high = U32();
        const std::uint64_t bits = low | (high << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace vkfuzz

#endif
