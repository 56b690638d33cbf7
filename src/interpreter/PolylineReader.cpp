// The reader of PE's polyline-encoded data. Each value is a run of bytes, least significant first: every byte
// but the last lies below the terminal range and carries its value minus 63; the last lies at or above `peBase`
// (191 in 8-bit mode, 95 in 7-bit mode) and carries its value minus `peBase`. Each byte holds `peBitsPerChar`
// bits (6 or 5). The lowest bit of the assembled value is the sign, the rest the magnitude, scaled down by
// 2^peFracBits. Flag bytes between values select 7-bit mode (7), a pen (:), a pen-up point (<), an absolute
// point (=) and the fraction bits (>).
#include "interpreter/Commands.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PenMoveThread.h"
#include "interpreter/Scanner.h"

#include <cmath>
#include <cstring>

namespace vk {

namespace {

constexpr int kMaxLeadingBytes = 8;  // bytes of one value before its last one

void StoreReal(PLTFirmState& st, double value) {
    std::size_t used = static_cast<std::size_t>(st.paramCursor - st.params);
    if (used + sizeof value > kParamAreaSize) return;
    std::memcpy(st.paramCursor, &value, sizeof value);
    st.paramCursor += sizeof value;
    ++st.paramCount;
}

void StoreInteger(PLTFirmState& st, std::int32_t value) {
    std::size_t used = static_cast<std::size_t>(st.paramCursor - st.params);
    if (used + sizeof value > kParamAreaSize) return;
    std::memcpy(st.paramCursor, &value, sizeof value);
    st.paramCursor += sizeof value;
    ++st.paramCount;
}

std::int32_t SaturatingInt(double v) {
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

double ValueOf(const PLTFirmState& st, std::uint64_t v);

// The value of the bytes collected for one number, `last` being the contribution of its final byte.
double DecodeValue(const PLTFirmState& st, unsigned last) {
    // Nine contributions of at most 7 bits at shifts up to 48: the sum stays below 2^56, exact in 64 bits.
    std::uint64_t v = 0;
    int shift = 0;
    for (int i = 0; i < st.peCharCount; ++i, shift += st.peBitsPerChar) v += std::uint64_t{st.peChars[i]} << shift;
    v += std::uint64_t{last} << shift;
    return ValueOf(st, v);
}

// The value of an assembled number: the lowest bit the sign, the rest the magnitude, scaled.
inline double ValueOf(const PLTFirmState& st, std::uint64_t v) {
    // The sign bit set from the lowest bit without a branch (signs of relative steps follow no pattern):
    // the magnitude is never negative, so this is its negation exactly, -0 included.
    double value = static_cast<double>(v >> 1);
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits |= (v & 1u) << 63;
    std::memcpy(&value, &bits, sizeof value);
    if (st.peFracBits != 0) {
        // Beyond +-2100 binary places every double has become 0 or infinite already.
        int bits = st.peFracBits > 2100 ? 2100 : (st.peFracBits < -2100 ? -2100 : st.peFracBits);
        value = std::ldexp(value, -bits);
    }
    return value;
}

// The command of a completed point: flags '<' and '=' before it made it a pen-up or an absolute one.
inline std::int16_t PointCommand(const PLTFirmState& st) {
    if (st.peRelative) return st.pePenDown ? 80 : 77;
    return st.pePenDown ? 78 : 79;
}

inline void FinishValue(PLTFirmState& st, double value) {
    switch (st.peState) {
        case 2:
            StoreReal(st, value);
            st.peState = 3;
            break;
        case 3:
            StoreReal(st, value);
            st.command = PointCommand(st);
            if (!st.pePenDown) st.pePenDown = 1;
            if (!st.peRelative) st.peRelative = 1;
            st.ready = 1;
            st.peState = 1;
            break;
        case 4:
            StoreInteger(st, SaturatingInt(value));
            st.command = 23;  // select pen
            st.ready = 1;
            st.peState = 1;
            break;
        default:  // 5
            st.peFracBits = SaturatingInt(value);
            st.peState = 1;
            break;
    }
    st.peCharCount = 0;
}

// A byte of a value (its low seven bits above 62).
void AddValueByte(PLTFirmState& st, std::uint8_t byte) {
    unsigned b = st.peSevenBit ? (byte & 0x7Fu) : byte;
    if (b >= static_cast<unsigned>(st.peBase)) {
        FinishValue(st, DecodeValue(st, b - static_cast<unsigned>(st.peBase)));
        return;
    }
    if (st.peCharCount == kMaxLeadingBytes) {
        st.peState = -1;
        return;
    }
    st.peChars[st.peCharCount++] = static_cast<std::uint8_t>(b - 63);
}

// The value whose first byte is bytes[j], when the block holds it whole: its assembled bits, and j moved past
// its last byte. False, with j and value as they were, when a byte below 63 (in its low seven bits) comes first,
// the value has more leading bytes than a value may have, or the block ends inside it. The leading bytes'
// contributions go to `chars` either way, as the value-by-value reading stores them (it stores the same ones
// again when it takes over).
inline bool WholeValue(const unsigned char* bytes, std::size_t& j, std::size_t size, unsigned mask, unsigned base,
                       int bitsPerChar, std::uint8_t* chars, std::uint64_t& value) {
    std::uint64_t sum = 0;
    int count = 0;
    for (std::size_t k = j; k < size; ++k) {
        const unsigned byte = bytes[k];
        if ((byte & 0x7Fu) < 63) return false;
        const unsigned b = byte & mask;
        if (b >= base) {
            value = sum + (std::uint64_t{b - base} << (count * bitsPerChar));
            j = k + 1;
            return true;
        }
        if (count == kMaxLeadingBytes) return false;
        chars[count] = static_cast<std::uint8_t>(b - 63);
        sum += std::uint64_t{b - 63} << (count * bitsPerChar);
        ++count;
    }
    return false;
}

// A completed point (x, y), its last byte at `last`, to the mover's queue when its turn is under way; the
// reader's fields then end as after the point's execution, the parameter area holding the two values as
// StoreReal puts them. False, with only the area's bytes written, when the point is to execute here.
inline bool QueuedForMover(PLTFirmState& st, double x, double y, std::size_t last) {
    const std::int16_t code = PointCommand(st);
    std::memcpy(st.params, &x, sizeof x);
    std::memcpy(st.params + sizeof x, &y, sizeof y);
    if (!st.penMoves->TakesPoint(st, code, x, y)) return false;
    st.command = code;
    st.pePenDown = 1;
    st.peRelative = 1;
    st.blockIndex = last;
    EmptyParameterArea(st);
    return true;
}

}  // namespace

void ReadPolylineByte(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassTerminator) {
        if (st.peState != 0) {
            st.command = 81;  // end of polyline
            st.ready = 1;
        }
        st.peState = 0;
        st.scanState = 0;
        return;
    }
    std::uint8_t low = byte & 0x7F;
    if (low <= 0x20 || st.peState == -1) return;
    if (st.peState == 0) {
        st.peFracBits = 0;
        st.peState = 1;
        st.pePenDown = 1;
        st.peRelative = 1;
        st.peSevenBit = 0;
        st.peBase = 191;
        st.peBitsPerChar = 6;
        st.peCharCount = 0;
        // The start of the polyline runs now, before this byte is read as data: a value completed by this very
        // byte must reach the parameter area after the start command has emptied it, not before.
        st.command = 76;
        ExecuteCommand(st);
    }
    if (st.peState == 1) {
        switch (low) {
            case '7':
                st.peSevenBit = 1;
                st.peBase = 95;
                st.peBitsPerChar = 5;
                return;
            case ':':
                st.peState = 4;
                return;
            case '<':
                st.pePenDown = 0;
                return;
            case '=':
                st.peRelative = 0;
                return;
            case '>':
                st.peFracBits = 0;
                st.peState = 5;
                return;
            default:
                if (low < 63) {
                    st.peState = -1;
                    return;
                }
                st.peState = 2;
                st.peCharCount = 0;
                AddValueByte(st, byte);
                return;
        }
    }
    if (low <= 62) {
        st.peState = -1;
        return;
    }
    AddValueByte(st, byte);
}

std::size_t ReadPolylineRun(PLTFirmState& st, const unsigned char* bytes, std::size_t i, std::size_t size) {
    const unsigned base = static_cast<unsigned>(st.peBase);
    const unsigned mask = st.peSevenBit ? 0x7Fu : 0xFFu;  // only a flag byte changes the mode
    const int bitsPerChar = st.peBitsPerChar;
    // The reader's state in registers (the byte stores into the record would force it back to memory); the
    // leading bytes of the value still go to the record too, for a block that ends inside the value.
    int state = st.peState;
    int count = st.peCharCount;
    std::uint64_t sum = 0;  // the leading bytes' contributions, as DecodeValue adds them
    for (int k = 0; k < count; ++k) sum += std::uint64_t{st.peChars[k]} << (k * bitsPerChar);
    while (i < size) {
        unsigned byte = bytes[i];
        // Flags, separators, the terminator, ESC and control bytes all lie below 63 in their low seven bits:
        // the byte handler takes them.
        if ((byte & 0x7Fu) < 63) break;
        if (state == 1 && st.penMoves != nullptr && st.paramCount == 0 && st.paramCursor == st.params &&
            st.penMoves->TakesPoints(st)) {
            // A point whose two values the block holds whole, while the mover's turn is under way: both are read
            // at once and the point goes to the mover's queue. The record ends exactly as the value-by-value
            // reading below leaves it, the parameter area's and the leading bytes' stores included.
            std::size_t j = i;
            std::uint64_t vx = 0, vy = 0;
            if (WholeValue(bytes, j, size, mask, base, bitsPerChar, st.peChars, vx) &&
                WholeValue(bytes, j, size, mask, base, bitsPerChar, st.peChars, vy) &&
                QueuedForMover(st, ValueOf(st, vx), ValueOf(st, vy), j - 1)) {
                i = j;
                continue;
            }
        }
        if (state == 1) {
            state = 2;
            count = 0;
            sum = 0;
        } else if (state != 2 && state != 3) {
            break;
        }
        // The bytes of one value up to its last (the state stays 2 or 3 inside a value).
        unsigned b = byte & mask;
        while (b < base) {
            if (count == kMaxLeadingBytes) {
                state = -1;
                ++i;
                goto done;
            }
            st.peChars[count] = static_cast<std::uint8_t>(b - 63);
            sum += std::uint64_t{b - 63} << (count * bitsPerChar);
            ++count;
            if (++i == size) goto done;
            byte = bytes[i];
            if ((byte & 0x7Fu) < 63) goto done;
            b = byte & mask;
        }
        const double value = ValueOf(st, sum + (std::uint64_t{b - base} << (count * bitsPerChar)));
        if (state == 3 && st.penMoves != nullptr && st.paramCount == 1 &&
            QueuedForMover(st, RealAt(st, 0), value, i)) {
            // A point while the mover's turn is under way goes straight to its queue, x from the parameter
            // area and y from here.
            state = 1;
            count = 0;
            sum = 0;
            ++i;
            continue;
        }
        st.peState = static_cast<std::int16_t>(state);
        FinishValue(st, value);
        state = st.peState;
        count = 0;
        sum = 0;
        if (st.ready == 1) {
            // A point (or a pen choice) is complete: it runs as the byte that completed it.
            st.blockIndex = i;
            ExecuteCommand(st);
            if (st.arcReady) HandOverArc(st);
            if (st.scanState != 1) {
                ++i;
                break;
            }
        }
        ++i;
    }
done:
    st.peState = static_cast<std::int16_t>(state);
    st.peCharCount = static_cast<std::int16_t>(count);
    return i;
}

}  // namespace vk
