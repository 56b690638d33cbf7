// The character scanner of both dialects: byte classes, the HP-GL device-control filter, mnemonic
// recognition, parameter collection by format, and the parameter readers (numbers, characters, label
// characters, character codes). Every byte costs at most one class-table look-up and a switch on the scanner
// state (the leading digits of an HP-GL number are classified eight at a time in one word); parameters go into
// the fixed area of the state record, never beyond it.
#include "interpreter/Scanner.h"

#include "interpreter/CommandTable.h"
#include "interpreter/Commands.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PenMoveThread.h"

#include <array>
#include <cstring>

namespace vk {

namespace {

using ClassTable = std::array<std::uint8_t, 256>;

constexpr ClassTable MakeHpglClasses() {
    ClassTable t{};
    for (int b = 0; b < 256; ++b) t[b] = kClassOther;
    for (int b = 0; b < 0x20; ++b) t[b] = kClassIgnored;
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = kClassCommand;
    for (int b = 'a'; b <= 'z'; ++b) t[b] = kClassCommand;
    for (int b = '0'; b <= '9'; ++b) t[b] = kClassDigit;
    t['!'] = kClassCommand;
    t[' '] = kClassSeparator;
    t[','] = kClassSeparator;
    t['+'] = kClassSign;
    t['-'] = kClassSign;
    t['.'] = kClassPoint;
    t[';'] = kClassTerminator;
    return t;
}

// The terminator bytes term1/term2 are tested before this table, whatever their value.
constexpr ClassTable MakeGpglClasses() {
    ClassTable t{};
    for (int b = 0; b < 256; ++b) t[b] = kClassOther;
    for (int b = 0; b < 0x20; ++b) t[b] = kClassIgnored;
    t[0x0A] = kClassSeparator;
    t[0x0D] = kClassSeparator;
    t[' '] = kClassSeparator;
    t[','] = kClassSeparator;
    for (int b = 0x21; b <= 0x2A; ++b) t[b] = kClassCommand;
    t['/'] = kClassCommand;
    for (int b = 0x3A; b <= 0x5F; ++b) t[b] = kClassCommand;
    t['+'] = kClassSign;
    t['-'] = kClassSign;
    t['.'] = kClassPoint;
    for (int b = '0'; b <= '9'; ++b) t[b] = kClassDigit;
    return t;
}

constexpr ClassTable kHpglClasses = MakeHpglClasses();
constexpr ClassTable kGpglClasses = MakeGpglClasses();

// True when the HP-GL table gives the digit class to '0'..'9' and to no other byte: the word test below
// classifies digits without the table and must agree with it.
constexpr bool HpglDigitsAreDecimal() {
    for (int b = 0; b < 256; ++b) {
        if ((kHpglClasses[b] == kClassDigit) != (b >= '0' && b <= '9')) return false;
    }
    return true;
}
static_assert(HpglDigitsAreDecimal(), "the word digit test must match the HP-GL class table");

constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// Eight bytes as one word, the first byte in the lowest eight bits on any host (compilers make it one load).
inline std::uint64_t LoadEightBytes(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
#else
    std::uint64_t w = 0;
    for (int k = 7; k >= 0; --k) w = (w << 8) | p[k];
    return w;
#endif
}

// The number of leading bytes of `w` (lowest first) that are '0'..'9', 0 to 8. A byte is a digit when its high
// nibble is 3 and its low nibble plus 6 stays below 16; both tests work within each byte (the nibble sum is at
// most 0x15), so no carry crosses into a neighbour. The first non-digit then has a non-zero byte in `other`,
// turned into its top bit by adding 0x7F to the low seven bits (again at most 0xFE, no carry).
inline std::size_t LeadingDigitCount(std::uint64_t w) {
    const std::uint64_t other = ((w & (0xF0 * kEachByte)) ^ (0x30 * kEachByte)) |
                                (((w & (0x0F * kEachByte)) + 0x06 * kEachByte) & (0xF0 * kEachByte));
    const std::uint64_t flags = (((other & (0x7F * kEachByte)) + 0x7F * kEachByte) | other) & (0x80 * kEachByte);
    if (flags == 0) return 8;
#if defined(__GNUC__)
    return static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
#else
    std::size_t n = 0;
    while (((flags >> (8 * n)) & 0x80) == 0) ++n;
    return n;
#endif
}

// The value of the first n digits of `w` (1 to 8, lowest byte the most significant digit). Shifting the n
// digits to the top leaves zero digits in front of them. Then each byte becomes ten times itself plus its
// successor, so bytes 0, 2, 4, 6 hold the two-digit pairs p0..p3 (below 100). Two products weigh them:
// (p0 + p2 2^32)(100 + 10^6 2^32) and (p1 + p3 2^32)(1 + 10^4 2^32) have upper halves p0 10^6 + p2 100 and
// p1 10^4 + p3, and lower halves p0 100 and p1 that together stay below 2^32, so the sum's upper half is the
// value p0 10^6 + p1 10^4 + p2 100 + p3.
inline std::uint64_t LeadingDigitsValue(std::uint64_t w, std::size_t n) {
    std::uint64_t d = (w & (0x0F * kEachByte)) << (8 * (8 - n));
    d = d * 10 + (d >> 8);  // byte 2k: 10 digit(2k) + digit(2k+1)
    constexpr std::uint64_t kPairs = 0x000000FF000000FFu;
    constexpr std::uint64_t kHighPairTimes = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t kLowPairTimes = 1 + (std::uint64_t{10000} << 32);
    return (((d & kPairs) * kHighPairTimes) + (((d >> 16) & kPairs) * kLowPairTimes)) >> 32;
}

// Results of a parameter reader.
enum ReaderResult : int {
    kReadContinue = 0,
    kReadParamDone = 1,    // a parameter is complete and stored
    kReadEnd = 2,          // the command ends, nothing pending
    kReadEndWithParam = 3, // the command ends after the parameter just stored
    kReadError = 4,
};

constexpr std::uint64_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

// Powers 10^0 to 10^-11 for the fraction digits of a real.
constexpr double kNegativePowersOfTen[12] = {1.0,  1e-1, 1e-2, 1e-3, 1e-4,  1e-5,
                                             1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11};

// Appends a parameter of `size` bytes; a parameter that would not fit is dropped, so no input overruns the
// area (the formats never need more than it holds).
inline void StoreParam(PLTFirmState& st, const void* value, std::size_t size) {
    std::size_t used = static_cast<std::size_t>(st.paramCursor - st.params);
    if (used + size > kParamAreaSize) return;
    std::memcpy(st.paramCursor, value, size);
    st.paramCursor += size;
    ++st.paramCount;
}

inline void ClearNumber(PLTFirmState& st) {
    st.digitValue = 0;
    st.intDigitCount = 0;
    st.fracDigitCount = 0;
    st.numStarted = 0;
    st.pointSeen = 0;
}

// Converts and stores a number as the current parameter type: `digits` holds its integer and fraction digits
// as one decimal integer, `fracDigits` of them fraction digits. Then the next sign becomes the current one.
inline void StoreNumber(PLTFirmState& st, std::uint64_t digits, int fracDigits) {
    if (st.paramType == kParamInteger) {
        std::int32_t value;  // at most 8 integer digits
        if (fracDigits == 0) {
            value = static_cast<std::int32_t>(digits);
        } else {
            std::uint64_t scale = kPowersOfTen[fracDigits];
            value = static_cast<std::int32_t>(digits / scale);
            if ((digits / (scale / 10)) % 10 > 4) value += 1;  // the first fraction digit rounds
        }
        if (st.sign == '-') value = -value;
        StoreParam(st, &value, sizeof value);
    } else {
        double value = static_cast<double>(static_cast<std::int64_t>(digits));
        if (fracDigits != 0) value *= kNegativePowersOfTen[fracDigits];
        if (st.sign == '-') value = -value;
        StoreParam(st, &value, sizeof value);
    }
    st.sign = st.nextSign;
    st.nextSign = ' ';
}

// Converts and stores the number read so far, and clears it.
inline void CompleteNumber(PLTFirmState& st) {
    StoreNumber(st, st.digitValue, st.fracDigitCount);
    ClearNumber(st);
}

// A command byte that ends the current command becomes the start of the next one: in HP-GL its first
// letter, in GP-GL (through `rescan`) the byte that state 0 looks up.
inline void TakeCommandByte(PLTFirmState& st, std::uint8_t byte) {
    st.mnemonicStart = CurrentOffset(st);
    if (byte == '!') {
        st.mnemonicState = 1;
    } else {
        st.mnemonicState = 3;
        st.mnemonic = static_cast<std::uint16_t>(byte << 8);
        st.rescan = 1;
    }
}

inline void EndCommand(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassCommand) TakeCommandByte(st, byte);
    st.scanState = 0;
    if (st.ready == 2) st.ready = 1;
}

// A digit of a number: fraction digits beyond the dialect's limit are dropped, a ninth integer digit is an
// error.
template <bool kHpgl>
inline int AddDigit(PLTFirmState& st, std::uint8_t byte) {
    if (st.pointSeen) {
        constexpr int kMaxFraction = kHpgl ? 9 : 1;
        if (st.fracDigitCount < kMaxFraction) {
            st.digitValue = st.digitValue * 10 + static_cast<unsigned>(byte - '0');
            ++st.fracDigitCount;
        }
    } else {
        if (st.intDigitCount == 8) return kReadError;
        st.digitValue = st.digitValue * 10 + static_cast<unsigned>(byte - '0');
        ++st.intDigitCount;
    }
    st.numStarted = 1;
    return kReadContinue;
}

template <bool kHpgl>
int ReadNumber(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    switch (cls) {
        case kClassTerminator: {
            int result = st.numStarted | kReadEnd;
            if (result == kReadEndWithParam) CompleteNumber(st);
            return result;
        }
        case kClassSign: {
            int wasStarted = st.numStarted;
            if (wasStarted) {
                st.nextSign = byte;
                CompleteNumber(st);
                return kReadParamDone;
            }
            st.sign = byte;
            st.numStarted = 1;
            return kReadContinue;
        }
        case kClassDigit:
            return AddDigit<kHpgl>(st, byte);
        case kClassPoint:
            if (st.pointSeen) return kReadError;
            st.pointSeen = 1;
            st.numStarted = 1;
            return kReadContinue;
        case kClassSeparator:
            if (!st.numStarted) return kReadContinue;
            CompleteNumber(st);
            return kReadParamDone;
        case kClassCommand: {
            TakeCommandByte(st, byte);
            int result = st.numStarted | kReadEnd;
            if (result == kReadEndWithParam) CompleteNumber(st);
            return result;
        }
        case kClassIgnored:
            return kReadContinue;
        default:
            return kReadError;
    }
}

int ReadCharacter(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassTerminator) return kReadEnd;
    StoreParam(st, &byte, 1);
    return kReadParamDone;
}

int ReadLabelCharacter(PLTFirmState& st, std::uint8_t byte) {
    std::uint16_t value = byte;
    StoreParam(st, &value, sizeof value);
    return byte == st.labelTerm ? kReadEndWithParam : kReadParamDone;
}

inline int HexDigitValue(std::uint8_t d) {
    if (d >= '0' && d <= '9') return d - '0';
    return (d | 0x20) - 'a' + 10;
}

// Converts the pending character-code digits; false on a conversion error.
bool CompleteCharCode(PLTFirmState& st) {
    int n = st.intDigitCount;
    std::uint32_t value = 0;
    if (n == 5) {
        // Five digits: "00" and three decimal digits below 256.
        const std::uint8_t* d = st.intDigits;
        if (d[0] != '0' || d[1] != '0') return false;
        for (int i = 2; i < 5; ++i) {
            if (d[i] < '0' || d[i] > '9') return false;
            value = value * 10 + (d[i] - '0');
        }
        if (value >= 256) return false;
    } else {
        for (int i = 0; i < n; ++i) value = value * 16 + static_cast<std::uint32_t>(HexDigitValue(st.intDigits[i]));
        if (st.codeMode == 0) {
            // Decimal digits were read as hexadecimal: read each byte back as two decimal digits.
            std::uint32_t high = (value >> 8) & 0xFF, low = value & 0xFF;
            std::uint32_t highDec = (high >> 4) * 10 + (high & 0x0F), lowDec = (low >> 4) * 10 + (low & 0x0F);
            value = highDec * 256 + lowDec;
            if (high != 0) value += 0x2020;
        }
    }
    std::uint16_t stored = static_cast<std::uint16_t>(value);
    StoreParam(st, &stored, sizeof stored);
    st.intDigitCount = 0;
    st.codeMode = 0;
    return true;
}

int ReadCharCode(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    bool pending = st.intDigitCount > 0;
    switch (cls) {
        case kClassTerminator:
            if (!pending) return kReadEnd;
            return CompleteCharCode(st) ? kReadEndWithParam : kReadError;
        case kClassSign:
        case kClassPoint:
            return kReadError;
        case kClassDigit:
            if (st.intDigitCount >= 5 || st.codeMode == 1) return kReadError;
            st.intDigits[st.intDigitCount++] = byte;
            return kReadContinue;
        case kClassSeparator:
            if (pending) return CompleteCharCode(st) ? kReadParamDone : kReadError;
            return st.codeMode != 0 ? kReadError : kReadContinue;
        case kClassOther:
            if (byte == '&' && !pending && st.codeMode == 0) {
                st.codeMode = 1;
                return kReadContinue;
            }
            return kReadError;
        case kClassCommand: {
            std::uint8_t lower = byte | 0x20;
            if (!pending && st.codeMode == 1 && lower == 'h') {
                st.codeMode = 2;
                return kReadContinue;
            }
            if (st.codeMode == 2 && st.intDigitCount < 4 && lower >= 'a' && lower <= 'f') {
                st.intDigits[st.intDigitCount++] = byte;
                return kReadContinue;
            }
            TakeCommandByte(st, byte);
            if (!pending) return kReadEnd;
            return CompleteCharCode(st) ? kReadEndWithParam : kReadError;
        }
        default:
            return kReadContinue;
    }
}

// Bytes that formed no known command: `count` of them, from the byte at `start` (pending letters and the byte
// now), and every byte skipped after them up to the end of the command (Skipping).
inline void NoteUnknown(PLTFirmState& st, unsigned count, std::int64_t start) {
    if (st.unknownBytes == 0) st.firstUnknown = start;
    st.unknownBytes += count;
    st.skippingUnknown = 1;
}

// The same for a byte that is unknown on its own.
inline void NoteUnknown(PLTFirmState& st) { NoteUnknown(st, 1, CurrentOffset(st)); }

template <bool kHpgl>
void CommandFound(PLTFirmState& st, const CommandEntry& entry) {
    // Once per command: the tally of the report. An HP-GL command begins with its first letter (or '!').
    const int slot = CommandSlot(entry);
    st.commandOffset = kHpgl ? st.mnemonicStart : CurrentOffset(st);
    if (st.commandSeen[slot]++ == 0) st.commandFirst[slot] = st.commandOffset;
    st.format = entry.format;
    st.command = entry.code;
    const ParamFormat& format = kParamFormats[entry.format];
    st.paramType = format.types[0];
    st.paramCount = 0;
    st.paramCursor = st.params;
    st.codeMode = 0;
    if (st.paramType == kParamNone) {
        st.ready = 1;
        if (kHpgl) st.scanState = 2;
    } else {
        st.scanState = 1;
    }
    if (kHpgl) st.sign = ' ';
}

void RecognizeHpgl(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    switch (cls) {
        case kClassTerminator:
            // A letter (or "!" and a letter) that never became a mnemonic, and its terminator.
            if (st.mnemonicState != 0) {
                NoteUnknown(st, 1u + (st.mnemonicState == 2 ? 2u : 1u), st.mnemonicStart);
                st.skippingUnknown = 0;
            }
            st.mnemonicState = 0;
            return;
        case kClassSeparator:
        case kClassIgnored:
            return;  // a pending first letter stays pending
        case kClassCommand:
            switch (st.mnemonicState) {
                case 0:
                    st.mnemonicStart = CurrentOffset(st);
                    if (byte == '!') {
                        st.mnemonicState = 1;
                    } else {
                        st.mnemonicState = 3;
                        st.mnemonic = static_cast<std::uint16_t>(byte << 8);
                    }
                    return;
                case 1:
                    st.mnemonicState = 2;
                    st.mnemonic = static_cast<std::uint16_t>(byte << 8);
                    return;
                default: {
                    bool afterBang = st.mnemonicState == 2;
                    st.mnemonicState = 0;
                    st.mnemonic = static_cast<std::uint16_t>(st.mnemonic | byte | 0x2020);
                    const CommandEntry* entry = afterBang ? FindBangCommand(st.mnemonic) : FindHpglCommand(st.mnemonic);
                    if (entry == nullptr) {
                        st.scanState = 3;
                        NoteUnknown(st, afterBang ? 3u : 2u, st.mnemonicStart);
                    } else {
                        CommandFound<true>(st, *entry);
                    }
                    return;
                }
            }
            return;
        default:
            // A stray byte, with the letters pending before it.
            if (st.mnemonicState == 0) {
                NoteUnknown(st);
            } else {
                NoteUnknown(st, 1u + (st.mnemonicState == 2 ? 2u : 1u), st.mnemonicStart);
            }
            st.scanState = 3;
            st.mnemonicState = 0;
            return;
    }
}

void RecognizeGpgl(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassCommand) {
        st.mnemonic = static_cast<std::uint16_t>(byte * 257u);
        const CommandEntry* entry = FindGpglCommand(st.mnemonic);
        if (entry == nullptr) {
            st.scanState = 3;
            NoteUnknown(st);
        } else {
            CommandFound<false>(st, *entry);
        }
    } else if (cls != kClassTerminator && cls != kClassSeparator && cls != kClassIgnored) {
        st.scanState = 3;
        NoteUnknown(st);
    }
}

template <bool kHpgl>
void HandleReaderResult(PLTFirmState& st, int result);

template <bool kHpgl>
void CollectParameter(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    int result;
    switch (st.paramType) {
        case kParamInteger:
        case kParamReal:
            result = ReadNumber<kHpgl>(st, cls, byte);
            break;
        case kParamChar:
            result = ReadCharacter(st, cls, byte);
            break;
        case kParamLabelChar:
            result = ReadLabelCharacter(st, byte);
            break;
        case kParamCharCode:
            result = ReadCharCode(st, cls, byte);
            break;
        case kParamPolyline:
            ReadPolylineByte(st, cls, byte);  // executes its points itself
            return;
        default:
            return;
    }
    HandleReaderResult<kHpgl>(st, result);
}

// Reader result 1: a parameter of the command's format is stored (or dropped at the end of the area).
template <bool kHpgl>
inline void ParameterStored(PLTFirmState& st, const ParamFormat& format) {
    if (st.paramCount >= format.count) {
        st.ready = 1;
        if (format.repeating) {
            st.paramType = format.types[0];
        } else {
            st.scanState = 2;
            if (kHpgl) st.ready = 2;
        }
    } else if (!format.uniform) {
        st.paramType = ParamTypeAt(format, st.paramCount);
    }
}

template <bool kHpgl>
void HandleReaderResult(PLTFirmState& st, int result) {
    switch (result) {
        case kReadParamDone:
            ParameterStored<kHpgl>(st, kParamFormats[st.format]);
            return;
        case kReadEnd:
        case kReadEndWithParam:
            st.scanState = 0;
            st.ready = 1;
            st.sign = ' ';
            return;
        case kReadError:
            st.paramCount = 0;
            st.paramCursor = st.params;
            ClearNumber(st);
            st.sign = ' ';
            st.nextSign = ' ';
            st.codeMode = 0;
            st.ready = 2;
            st.scanState = 2;
            return;
        default:
            return;
    }
}

inline void AfterParameters(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassTerminator || cls == kClassCommand) {
        EndCommand(st, cls, byte);
    } else if (cls == kClassDigit) {
        st.scanState = 3;
        st.skippingUnknown = 0;  // the rest of a known command
        RecordError(st, 2);
    }
}

// The rest of an unknown command counts as unknown up to its terminator; the byte that starts the next command
// does not.
inline void Skipping(PLTFirmState& st, std::uint8_t cls, std::uint8_t byte) {
    if (cls == kClassTerminator || cls == kClassCommand) {
        if (st.skippingUnknown != 0) {
            if (cls == kClassTerminator) ++st.unknownBytes;
            st.skippingUnknown = 0;
        }
        EndCommand(st, cls, byte);
    } else if (st.skippingUnknown != 0) {
        ++st.unknownBytes;
    }
}

// The device-control filter drops escape sequences (ESC . x ... :) in front of the HP-GL scanner. Returns true
// when it consumed the byte.
bool FilterDeviceControl(PLTFirmState& st, std::uint8_t byte) {
    switch (st.escState) {
        case 0:
            if (byte != 0x1B) return false;
            st.escState = 1;
            return true;
        case 1:
            if (byte == '.') {
                st.escState = 2;
                return true;
            }
            st.escState = 0;
            return false;
        case 2:
            switch (byte) {
                case '(': case ')': case 'A': case 'B': case 'E': case 'J': case 'K': case 'L': case 'O': case 'R':
                case 'Y': case 'Z':
                    st.escState = 0;
                    return true;
                case '@': case 'H': case 'I': case 'M': case 'N': case 'P': case 'Q': case 'S': case 'T':
                    st.escState = 3;
                    return true;
                default:
                    st.escState = 0;
                    return false;
            }
        default:
            if (byte == ':') st.escState = 0;
            return true;
    }
}

}  // namespace

namespace {

// One byte in the scanner state of either dialect, then the command it completed, if any.
template <bool kHpgl>
inline void ScanInState(PLTFirmState& st, std::uint8_t cls, unsigned char byte) {
    switch (st.scanState) {
        case 0:
            if constexpr (kHpgl) {
                RecognizeHpgl(st, cls, byte);
            } else {
                RecognizeGpgl(st, cls, byte);
            }
            break;
        case 1:
            CollectParameter<kHpgl>(st, cls, byte);
            break;
        case 2:
            AfterParameters(st, cls, byte);
            break;
        default:
            Skipping(st, cls, byte);
            break;
    }
    if (st.ready == 1) ExecuteCommand(st);
}

inline void HpglStep(PLTFirmState& st, unsigned char byte) {
    std::uint8_t cls = kHpglClasses[byte];
    // The digits of coordinates are most of a plot file: they take the short way (a digit never reaches the
    // device-control filter's consuming states here and never makes a command ready).
    if (cls == kClassDigit && st.scanState == 1 && st.paramType <= kParamReal && st.escState == 0) {
        if (AddDigit<true>(st, byte) != kReadContinue) HandleReaderResult<true>(st, kReadError);
        return;
    }
    if ((st.escState != 0 || byte == 0x1B) && FilterDeviceControl(st, byte)) return;
    ScanInState<true>(st, cls, byte);
}

inline void GpglStep(PLTFirmState& st, unsigned char byte) {
    std::uint8_t cls = (byte == st.term1 || byte == st.term2) ? std::uint8_t{kClassTerminator} : kGpglClasses[byte];
    if (cls == kClassDigit && st.scanState == 1 && st.paramType <= kParamReal) {
        if (AddDigit<false>(st, byte) != kReadContinue) HandleReaderResult<false>(st, kReadError);
        return;
    }
    do {
        st.rescan = 0;
        ScanInState<false>(st, cls, byte);
    } while (st.rescan != 0);
}

// True while the scanner collects integer or real parameters with no escape sequence pending: the state in
// which ReadNumberRun may take over.
template <bool kHpgl>
inline bool InNumberParameters(const PLTFirmState& st) {
    return st.scanState == 1 && st.paramType <= kParamReal && (!kHpgl || st.escState == 0);
}

// No number is pending: neither digits nor a point nor a sign have started one (a sign may wait in `sign`).
inline bool AtNumberStart(const PLTFirmState& st) { return st.numStarted == 0; }

template <bool kHpgl>
inline std::uint8_t ClassOf(const PLTFirmState& st, unsigned char byte) {
    if (kHpgl) return kHpglClasses[byte];
    return (byte == st.term1 || byte == st.term2) ? std::uint8_t{kClassTerminator} : kGpglClasses[byte];
}

// Reads number parameters from a block of bytes, from the start of a number on (none may be pending: see
// AtNumberStart). Digits, decimal points, signs, separators and ignored bytes take exactly the steps the byte
// handler takes for each of them (a completed parameter is stored and counted, a complete command or group
// executes, an arc it marked is handed over), but each number is gathered in registers and the scanner state
// is consulted once per number rather than once per byte; the record holds a number only when the block ends
// inside it. Returns the index of the first byte left to the byte handler: a byte of another class
// (terminator, command byte, stray byte, ESC), or the byte after the one that ended the collection of
// numbers; or the size of the block.
template <bool kHpgl>
std::size_t ReadNumberRun(PLTFirmState& st, const unsigned char* bytes, std::size_t i, std::size_t size) {
    constexpr int kMaxFraction = kHpgl ? 9 : 1;
    // Only command recognition changes the format, and it never runs inside the run.
    const ParamFormat& format = kParamFormats[st.format];
    for (;;) {
        // A new number: its digits as one decimal integer, the counts of integer and fraction digits.
        std::uint64_t value = 0;
        int intCount = 0, fracCount = 0;
        bool started = false, point = false, digitsRead = false;
        if (size - i >= 8) {
            // Its integer digits with eight bytes at hand: one word test in HP-GL; in GP-GL, whose terminators
            // may be digits, a fixed sequence of eight steps without a counter or a bound.
            std::size_t n = 0;
            if (kHpgl) {
                // HP-GL digits are '0'..'9' whatever the state: the eight bytes are classified and converted
                // as one word.
                const std::uint64_t word = LoadEightBytes(bytes + i);
                n = LeadingDigitCount(word);
                if (n != 0) value = LeadingDigitsValue(word, n);
            } else {
                for (; n < 8; ++n) {
                    const unsigned char b = bytes[i + n];
                    if (ClassOf<kHpgl>(st, b) != kClassDigit) break;
                    value = value * 10 + static_cast<unsigned>(b - '0');
                }
            }
            i += n;
            intCount = static_cast<int>(n);
            started = n != 0;
            digitsRead = true;
        }
        for (;;) {
            const std::size_t first = i;
            if (digitsRead) {
                digitsRead = false;
            } else if (!point) {
                // Eight integer digits at most: the loop stops at that limit, so a digit after it is a ninth.
                std::size_t room = static_cast<std::size_t>(8 - intCount);
                std::size_t limit = size - i > room ? i + room : size;
                while (i < limit && ClassOf<kHpgl>(st, bytes[i]) == kClassDigit) {
                    value = value * 10 + static_cast<unsigned>(bytes[i] - '0');
                    ++i;
                }
                intCount += static_cast<int>(i - first);
            } else {
                while (i < size && ClassOf<kHpgl>(st, bytes[i]) == kClassDigit) {
                    if (fracCount < kMaxFraction) {
                        value = value * 10 + static_cast<unsigned>(bytes[i] - '0');
                        ++fracCount;
                    }
                    ++i;
                }
            }
            if (i != first) started = true;
            if (i == size) {
                // The block ends inside the number: the record keeps it for the next block.
                st.digitValue = value;
                st.intDigitCount = static_cast<std::int16_t>(intCount);
                st.fracDigitCount = static_cast<std::int16_t>(fracCount);
                st.numStarted = started ? 1 : 0;
                st.pointSeen = point ? 1 : 0;
                return i;
            }
            const unsigned char byte = bytes[i];
            const std::uint8_t cls = ClassOf<kHpgl>(st, byte);
            if (cls == kClassSeparator) {
                if (started) break;
            } else if (cls == kClassSign) {
                if (started) {
                    st.nextSign = byte;
                    break;
                }
                st.sign = byte;
                started = true;
            } else if (cls == kClassPoint && !point) {
                point = started = true;
            } else if (cls == kClassIgnored && !(kHpgl && byte == 0x1B)) {
                // skipped; ESC is left to the device-control filter
            } else if (cls == kClassDigit || cls == kClassPoint) {
                // A ninth integer digit or a second point.
                HandleReaderResult<kHpgl>(st, kReadError);
                return i + 1;
            } else {
                if (started || point) {
                    st.digitValue = value;
                    st.intDigitCount = static_cast<std::int16_t>(intCount);
                    st.fracDigitCount = static_cast<std::int16_t>(fracCount);
                    st.numStarted = started ? 1 : 0;
                    st.pointSeen = point ? 1 : 0;
                }
                return i;
            }
            ++i;
        }
        // A separator or a sign after a number completes it.
        StoreNumber(st, value, fracCount);
        ++i;
        ParameterStored<kHpgl>(st, format);
        if (st.ready == 0) {
            // More parameters to come; only a format of mixed types changes the type.
            if (format.uniform || st.paramType <= kParamReal) continue;
            return i;
        }
        // A group or the command is complete; only its execution can mark an arc. The byte that completed it
        // is where anything its execution reports happened.
        if (st.ready == 1) {
            st.blockIndex = i - 1;
            if (!kHpgl || st.penMoves == nullptr || !st.penMoves->TakesPoint(st)) {
                ExecuteCommand(st);
                if (st.arcReady) HandOverArc(st);
            }
        }
        if (!InNumberParameters<kHpgl>(st)) return i;
    }
}

}  // namespace

void FeedHpglByte(PLTFirmState& st, unsigned char byte) { HpglStep(st, byte); }
void FeedGpglByte(PLTFirmState& st, unsigned char byte) { GpglStep(st, byte); }

void FeedByte(PLTFirmState& st, unsigned char byte) {
    if (st.dialect == 0) {
        HpglStep(st, byte);
    } else {
        GpglStep(st, byte);
    }
    if (st.arcReady) HandOverArc(st);
}

namespace {

// A state field read on its own. Compilers merge the tests of neighbouring fields into one wide load, and a
// wide load right after the narrow store of one of those fields (the byte before changed the state) cannot
// take its value from the store: it waits until the store has reached the cache, on every byte after a change.
inline int FieldAlone(const std::int16_t& field) {
    int value = field;
#if defined(__GNUC__)
    __asm__("" : "+r"(value));
#endif
    return value;
}

}  // namespace

void FeedBytes(PLTFirmState& st, const unsigned char* bytes, std::size_t size) {
    if (st.dialect == 0) {
        for (std::size_t i = 0; i < size; ++i) {
            if (FieldAlone(st.scanState) == 1 && st.escState == 0) {
                if (st.paramType <= kParamReal) {
                    if (AtNumberStart(st)) {
                        i = ReadNumberRun<true>(st, bytes, i, size);
                        if (i == size) break;
                    }
                } else if (st.paramType == kParamPolyline && st.peState >= 1 && st.peState <= 3) {
                    i = ReadPolylineRun(st, bytes, i, size);
                    if (i == size) break;
                }
            }
            st.blockIndex = i;
            HpglStep(st, bytes[i]);
            if (st.arcReady) HandOverArc(st);
        }
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            if (InNumberParameters<false>(st) && AtNumberStart(st)) {
                i = ReadNumberRun<false>(st, bytes, i, size);
                if (i == size) break;
            }
            st.blockIndex = i;
            GpglStep(st, bytes[i]);
            if (st.arcReady) HandOverArc(st);
        }
    }
}

int DetectDialect(const unsigned char* bytes, std::size_t size) {
    DialectDecision ignored;
    return DetectDialect(bytes, size, ignored);
}

int DetectDialect(const unsigned char* bytes, std::size_t size, DialectDecision& why) {
    constexpr int kHpgl = 0, kGpgl = 2;
    if (size > kDialectLookAhead) size = kDialectLookAhead;
    unsigned pending = 0;  // 0: no first byte pending
    std::size_t pendingAt = 0;
    auto decide = [&](DialectDecision::Rule rule, std::size_t first, std::size_t count, int dialect) {
        why = {rule, first, count};
        return dialect;
    };
    for (std::size_t i = 0; i < size; ++i) {
        unsigned b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (pending != 0) return decide(DialectDecision::kDigit, pendingAt, i - pendingAt + 1, kGpgl);
            continue;
        }
        if (b == 0x1B) return decide(DialectDecision::kEscape, i, 1, kHpgl);
        if (b < 0x20 || b > 0x7A) {
            pending = 0;
            continue;
        }
        if (pending == 0) {
            pending = b;
            pendingAt = i;
            continue;
        }
        unsigned second = b | 0x20;
        if (pending == '!' && second == 'g') return decide(DialectDecision::kMnemonic, pendingAt, 2, kHpgl);
        std::uint16_t pair = static_cast<std::uint16_t>(((pending | 0x20) << 8) | second);
        if (FindHpglCommand(pair) != nullptr) return decide(DialectDecision::kMnemonic, pendingAt, 2, kHpgl);
        return decide(DialectDecision::kNotMnemonic, pendingAt, 2, kGpgl);
    }
    return decide(DialectDecision::kNoDecision, 0, 0, kGpgl);
}

}  // namespace vk
