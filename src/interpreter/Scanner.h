// Byte classes shared by the scanner and the polyline-encoded parameter reader.
#ifndef VK_INTERPRETER_SCANNER_H
#define VK_INTERPRETER_SCANNER_H

#include "interpreter/PLTFirmState.h"

#include <cstddef>
#include <cstdint>

namespace vk {

enum ByteClass : std::uint8_t {
    kClassTerminator = 0,
    kClassSign = 1,
    kClassDigit = 2,
    kClassPoint = 3,
    kClassSeparator = 4,
    kClassCommand = 5,
    kClassIgnored = 6,
    kClassOther = 7,
};

// One byte of PE's polyline-encoded data (HP-GL). Executes the start of the polyline, each completed point,
// pen selection and the end of the polyline as commands of their own.
void ReadPolylineByte(PLTFirmState& state, std::uint8_t cls, std::uint8_t byte);

// Reads PE data bytes of a block from index i on, while the polyline reader stands between values or inside
// one (peState 1 to 3) and no escape sequence is pending: each byte takes exactly the steps ReadPolylineByte
// takes for it, and each completed point runs at once, as the byte that completed it. Returns the index of the
// first byte left to the byte handler (a flag, separator, terminator or control byte, or any byte once the
// reader has left those states), or the size of the block.
std::size_t ReadPolylineRun(PLTFirmState& state, const unsigned char* bytes, std::size_t i, std::size_t size);

}  // namespace vk

#endif
