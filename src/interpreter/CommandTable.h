// The scanner's two static tables: the parameter formats (how many parameters of which types a command
// collects) and the command table (mnemonic, format and command code) in its three sections.
#ifndef VK_INTERPRETER_COMMANDTABLE_H
#define VK_INTERPRETER_COMMANDTABLE_H

#include <cstdint>

namespace vk {

enum ParamType : std::uint8_t {
    kParamInteger = 0,
    kParamReal = 1,
    kParamChar = 2,
    kParamLabelChar = 3,
    kParamCharCode = 4,
    kParamNone = 5,
    kParamPolyline = 6,
};

struct ParamFormat {
    std::uint8_t repeating;  // parameters come in groups of `count`; the command runs once per group
    std::uint8_t uniform;    // every parameter has types[0]; otherwise parameter i has types[i]
    std::int16_t count;
    std::uint8_t types[8];
};

constexpr int kFormatCount = 30;
extern const ParamFormat kParamFormats[kFormatCount];

struct CommandEntry {
    std::uint16_t mnemonic;  // HP-GL: two lower-case letters, first in the high byte; GP-GL: the byte twice
    std::int16_t format;
    std::int16_t code;
};

// The command table: the HP-GL section (slots 0 to 100), the '!' section (101 to 105) and the GP-GL section
// (106 to 125). A command's slot is its index in this array.
constexpr int kBangStart = 101;
constexpr int kGpglStart = 106;
constexpr int kCommandSlots = 126;
extern const CommandEntry kCommandEntries[kCommandSlots];

inline int CommandSlot(const CommandEntry& entry) { return static_cast<int>(&entry - kCommandEntries); }

// The command as it is written: "LB", "!PG" or the GP-GL character, zero-padded to four bytes.
void CommandName(int slot, char name[4]);

// GP-GL J, the pen choice: a code of its own (with no handler, like the other codes of recognised commands
// that do nothing, unless pens are sorted into layers).
constexpr std::int16_t kCodeGpglPen = 121;

// Searches one section from its start to its end; null when the mnemonic is not in it.
const CommandEntry* FindHpglCommand(std::uint16_t mnemonic);
const CommandEntry* FindBangCommand(std::uint16_t mnemonic);  // mnemonics written after '!'
const CommandEntry* FindGpglCommand(std::uint16_t mnemonic);

// Type of parameter number `index` of a format.
inline std::uint8_t ParamTypeAt(const ParamFormat& format, int index) {
    return format.uniform ? format.types[0] : format.types[index < 8 ? index : 7];
}

}  // namespace vk

#endif
