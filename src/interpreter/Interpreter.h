// What the import driver calls: dialect detection on the first bytes of a file, and the per-byte step that
// runs the scanner of the detected dialect and hands a finished true arc over to the sink.
#ifndef VK_INTERPRETER_INTERPRETER_H
#define VK_INTERPRETER_INTERPRETER_H

#include "interpreter/PLTFirmState.h"

#include <cstddef>

namespace vk {

// Number of leading bytes the dialect detection looks at.
constexpr std::size_t kDialectLookAhead = 15;

// 0 for HP-GL, 2 for GP-GL, decided from the first min(size, kDialectLookAhead) bytes.
int DetectDialect(const unsigned char* bytes, std::size_t size);

// What decided the dialect: the rule, and the bytes that made it apply (a pair, a letter with the digit after
// it, possibly with ignored bytes between, or an ESC) as an offset and a length in the bytes given.
struct DialectDecision {
    enum Rule { kEscape = 1, kMnemonic = 2, kNotMnemonic = 3, kDigit = 4, kNoDecision = 5 };
    Rule rule;
    std::size_t first;
    std::size_t count;
};
int DetectDialect(const unsigned char* bytes, std::size_t size, DialectDecision& why);

// One byte through the scanner of each dialect. Complete commands execute inside; nothing is read ahead.
void FeedHpglByte(PLTFirmState& state, unsigned char byte);
void FeedGpglByte(PLTFirmState& state, unsigned char byte);

// Hands the true arc marked by the last command to the sink (lowering the pen) if one is waiting.
void HandOverArc(PLTFirmState& state);

// The driver's step for one byte: the byte handler of state.dialect (HP-GL for 0, GP-GL otherwise), then the
// arc hand-over. Errors returned by the sink are raised (vk::RaiseIfError): call it in a guarded context.
void FeedByte(PLTFirmState& state, unsigned char byte);

// FeedByte for each of `size` bytes in order; exactly the same as the byte-by-byte calls.
void FeedBytes(PLTFirmState& state, const unsigned char* bytes, std::size_t size);

}  // namespace vk

#endif
