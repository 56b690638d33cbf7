// Byte classes shared by the scanner and the polyline-encoded parameter reader.
#ifndef VK_INTERPRETER_SCANNER_H
#define VK_INTERPRETER_SCANNER_H

#include "interpreter/PLTFirmState.h"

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

}  // namespace vk

#endif
