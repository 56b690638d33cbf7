// The parameter formats and the command table of both dialects.
#include "interpreter/CommandTable.h"

#include <array>
#include <cstddef>

namespace vk {

namespace {
// One-letter names keep each row of the format table on one line. A uniform row names only its
// first type: format 24 takes up to 256 reals from a single R, because ParamTypeAt reads types[0]
// for every index. A row that is not uniform must list a type for each parameter, since entries
// left out become 0, which is kParamInteger.
constexpr std::uint8_t I = kParamInteger, R = kParamReal, C = kParamChar, L = kParamLabelChar,
                       K = kParamCharCode, N = kParamNone, P = kParamPolyline;
}  // namespace

// Formats 12, 15 to 17, 19, 20, 22 and 25 are used by no command; they stay empty (no parameters).
const ParamFormat kParamFormats[kFormatCount] = {
    /* 0 */ {0, 0, 0, {N}},
    /* 1 */ {0, 1, 1, {I}},
    /* 2 */ {0, 1, 1, {R}},
    /* 3 */ {0, 1, 1, {C}},
    /* 4 */ {0, 1, 2, {I}},
    /* 5 */ {0, 1, 2, {R}},
    /* 6 */ {0, 1, 2, {C}},
    /* 7 */ {0, 0, 2, {I, R}},
    /* 8 */ {0, 0, 2, {R, I}},
    /* 9 */ {0, 1, 3, {I}},
    /* 10 */ {0, 1, 3, {R}},
    /* 11 */ {0, 0, 3, {I, I, R}},
    /* 12 */ {0, 0, 0, {N}},
    /* 13 */ {0, 1, 4, {I}},
    /* 14 */ {0, 1, 4, {R}},
    /* 15 */ {0, 0, 0, {N}},
    /* 16 */ {0, 0, 0, {N}},
    /* 17 */ {0, 0, 0, {N}},
    /* 18 */ {0, 1, 5, {R}},
    /* 19 */ {0, 0, 0, {N}},
    /* 20 */ {0, 0, 0, {N}},
    /* 21 */ {0, 1, 7, {R}},
    /* 22 */ {0, 0, 0, {N}},
    /* 23 */ {0, 0, 7, {R, R, R, R, R, R, R}},
    /* 24 */ {0, 1, 256, {R}},
    /* 25 */ {0, 0, 0, {N}},
    /* 26 */ {1, 1, 2, {R}},
    /* 27 */ {1, 1, 151, {L}},
    /* 28 */ {1, 1, 76, {K}},
    /* 29 */ {1, 1, 2, {P}},
};

namespace {

// Packs two letters with the first in the high byte, so Hp('p', 'u') is 0x7075. The table holds
// lower-case letters only, and a look-up compares the whole value, so a mnemonic has to be lowered
// before it is searched.
constexpr std::uint16_t Hp(char a, char b) {
    return static_cast<std::uint16_t>((static_cast<unsigned>(a) << 8) | static_cast<unsigned>(b));
}
// Multiplying by 257 puts the same byte in both halves: 'M' (0x4D) becomes 0x4D4D. The cast to
// unsigned char keeps a byte above 0x7F from being sign-extended first.
constexpr std::uint16_t Gp(char a) { return static_cast<std::uint16_t>(static_cast<unsigned char>(a) * 257u); }

}  // namespace

// The three sections one after the other, each in the order the firmware searches it; in the HP-GL section the
// pen moves come first, so the common commands are found at once. An entry's index is its slot.
constexpr CommandEntry kCommandEntries[kCommandSlots] = {
    {Hp('p', 'u'), 26, 2},   {Hp('p', 'd'), 26, 3},   {Hp('p', 'a'), 26, 4},   {Hp('p', 'r'), 26, 5},
    {Hp('q', 'u'), 26, 6},   {Hp('q', 'd'), 26, 7},   {Hp('q', 'a'), 26, 8},   {Hp('q', 'r'), 26, 9},
    {Hp('z', 's'), 24, 13},  {Hp('z', 'c'), 14, 12},  {Hp('z', 'a'), 4, 28},   {Hp('z', 'd'), 7, 29},
    {Hp('z', 'w'), 10, 30},  {Hp('z', 'e'), 10, 31},  {Hp('z', 'i'), 0, 40},   {Hp('z', 'o'), 8, 32},
    {Hp('z', 't'), 1, 33},   {Hp('z', 'q'), 2, 34},   {Hp('z', 'r'), 2, 35},   {Hp('z', 'b'), 1, 36},
    {Hp('z', 'f'), 4, 37},   {Hp('z', 'x'), 2, 38},   {Hp('a', 't'), 18, 10},  {Hp('a', 'a'), 14, 15},
    {Hp('a', 'r'), 14, 16},  {Hp('a', 's'), 4, 25},   {Hp('b', 'l'), 27, 96},  {Hp('c', 'i'), 5, 14},
    {Hp('c', 't'), 1, 67},   {Hp('c', 's'), 1, 82},   {Hp('c', 'a'), 1, 83},   {Hp('c', 'p'), 5, 91},
    {Hp('c', 'm'), 4, 98},   {Hp('d', 'f'), 0, 17},   {Hp('d', 'p'), 0, 74},   {Hp('d', 'c'), 0, 75},
    {Hp('d', 't'), 3, 86},   {Hp('d', 'i'), 5, 89},   {Hp('d', 'r'), 5, 90},   {Hp('d', 's'), 4, 99},
    {Hp('d', 'v'), 1, 101},  {Hp('e', 'a'), 5, 56},   {Hp('e', 'r'), 5, 57},   {Hp('e', 'p'), 0, 59},
    {Hp('e', 'w'), 14, 66},  {Hp('e', 's'), 5, 87},   {Hp('e', 't'), 1, 1},    {Hp('f', 's'), 4, 26},
    {Hp('f', 'p'), 0, 60},   {Hp('f', 't'), 11, 61},  {Hp('i', 'n'), 0, 18},   {Hp('i', 'm'), 9, 73},
    {Hp('i', 'p'), 13, 20},  {Hp('i', 'w'), 14, 27},  {Hp('i', 'v'), 4, 100},  {Hp('j', 'k'), 28, 102},
    {Hp('j', 'o'), 0, 54},   {Hp('j', 's'), 4, 55},   {Hp('k', 'l'), 28, 0},   {Hp('k', 'b'), 27, 0},
    {Hp('l', 't'), 7, 72},   {Hp('l', 'b'), 27, 88},  {Hp('l', 'o'), 1, 95},   {Hp('n', 'r'), 0, 19},
    {Hp('o', 'h'), 0, 42},   {Hp('o', 'p'), 0, 41},   {Hp('o', 'e'), 0, 43},   {Hp('o', 'f'), 0, 44},
    {Hp('o', 'i'), 0, 45},   {Hp('o', 'w'), 0, 46},   {Hp('o', 'a'), 0, 47},   {Hp('o', 'c'), 0, 48},
    {Hp('o', 'o'), 0, 49},   {Hp('o', 's'), 0, 50},   {Hp('o', 't'), 0, 51},   {Hp('o', 'd'), 0, 52},
    {Hp('o', 'l'), 0, 53},   {Hp('p', 'm'), 1, 58},   {Hp('p', 't'), 2, 62},   {Hp('p', 'b'), 0, 97},
    {Hp('p', 'e'), 29, 76},  {Hp('p', 's'), 0, 0},    {Hp('r', 't'), 18, 11},  {Hp('r', 'o'), 1, 22},
    {Hp('r', 'a'), 5, 63},   {Hp('r', 'r'), 5, 64},   {Hp('s', 'p'), 1, 23},   {Hp('s', 'c'), 13, 21},
    {Hp('s', 's'), 0, 84},   {Hp('s', 'a'), 0, 85},   {Hp('s', 'i'), 5, 92},   {Hp('s', 'r'), 5, 93},
    {Hp('s', 'l'), 2, 94},   {Hp('s', 'm'), 6, 71},   {Hp('t', 'l'), 5, 70},   {Hp('v', 's'), 4, 24},
    {Hp('w', 'g'), 14, 65},  {Hp('w', 'd'), 27, 0},   {Hp('x', 't'), 0, 68},   {Hp('y', 't'), 0, 69},
    {Hp('g', 't'), 0, 119},
    // the '!' section
    {Hp('p', 'g'), 2, 39}, {Hp('n', 'r'), 0, 19}, {Hp('o', 'k'), 0, 0}, {Hp('s', 'f'), 4, 0}, {Hp('s', 't'), 1, 0},
    // the GP-GL section
    {Gp('M'), 26, 103}, {Gp('D'), 26, 105}, {Gp('*'), 23, 107}, {Gp('O'), 26, 104}, {Gp('E'), 26, 106},
    {Gp('W'), 21, 108}, {Gp(']'), 18, 109}, {Gp('H'), 0, 112},  {Gp('&'), 10, 110}, {Gp('/'), 10, 111},
    {Gp('^'), 5, 115},  {Gp('U'), 0, 116},  {Gp('?'), 0, 117},  {Gp('F'), 2, 114},  {Gp('_'), 2, 38},
    {Gp('J'), 1, kCodeGpglPen},    {Gp('='), 6, 113},  {Gp(':'), 0, 0},    {Gp(';'), 0, 0},    {Gp('V'), 0, 118},
};

// Pins both sides of each section border and the last slot. An entry added or removed without
// moving kBangStart, kGpglStart and kCommandSlots stops the build; otherwise the searches would
// run over the wrong ranges.
static_assert(kCommandEntries[kBangStart - 1].mnemonic == Hp('g', 't') && kCommandEntries[kBangStart].mnemonic ==
                  Hp('p', 'g') && kCommandEntries[kGpglStart - 1].mnemonic == Hp('s', 't') &&
                  kCommandEntries[kGpglStart].mnemonic == Gp('M') &&
                  kCommandEntries[kCommandSlots - 1].mnemonic == Gp('V'),
              "the sections hold 101, 5 and 20 mnemonics");

namespace {

// Linear search over the half-open range from begin to end. The result points into kCommandEntries
// itself, which CommandSlot relies on when it subtracts the array's start to get the slot.
const CommandEntry* Search(int begin, int end, std::uint16_t mnemonic) {
    for (int i = begin; i < end; ++i) {
        if (kCommandEntries[i].mnemonic == mnemonic) return &kCommandEntries[i];
    }
    return nullptr;
}

// The HP-GL section by its two lower-case letters, one look-up a command: the slot plus one, 0 for none. The
// first entry of a mnemonic wins, as in the search.
using LetterPairTable = std::array<std::array<std::uint8_t, 26>, 26>;

// Built at compile time from the HP-GL section, so the pair table cannot drift from the command
// entries.
constexpr LetterPairTable MakeHpglLetterPairs() {
    LetterPairTable t{};
    // Runs backwards so that the lowest slot is written last and wins over a later duplicate,
    // matching Search.
    for (int i = kBangStart - 1; i >= 0; --i) {
        // A byte below 'a' gives a negative difference that wraps to a huge unsigned value, so the
        // single test against 26 rejects bytes on both sides of the alphabet.
        const unsigned a = (kCommandEntries[i].mnemonic >> 8) - 'a', b = (kCommandEntries[i].mnemonic & 0xFF) - 'a';
        // Slot 0 is a real command, hence the plus one: "pu" is stored as 1 at t[15][20]. The
        // largest value, 101, still fits the byte.
        if (a < 26 && b < 26) t[a][b] = static_cast<std::uint8_t>(i + 1);
    }
    return t;
}

constexpr LetterPairTable kHpglLetterPairs = MakeHpglLetterPairs();

}  // namespace

// For two lower-case letters the pair table is the final answer, with 0 meaning no such command.
const CommandEntry* FindHpglCommand(std::uint16_t mnemonic) {
    const unsigned a = (mnemonic >> 8) - 'a', b = (mnemonic & 0xFFu) - 'a';
    if (a < 26 && b < 26) {
        const unsigned slot = kHpglLetterPairs[a][b];
        return slot != 0 ? &kCommandEntries[slot - 1] : nullptr;
    }
    // Entries with other characters are left out of the pair table, so only a search of the
    // section could find them.
    return Search(0, kBangStart, mnemonic);
}
// The sections are searched apart because a mnemonic may occur in both: "nr" is slot 63 in the
// HP-GL section and slot 102 here.
const CommandEntry* FindBangCommand(std::uint16_t mnemonic) { return Search(kBangStart, kGpglStart, mnemonic); }
// Expects the byte in both halves, as Gp builds it; a bare 0x4D would not match 'M'.
const CommandEntry* FindGpglCommand(std::uint16_t mnemonic) { return Search(kGpglStart, kCommandSlots, mnemonic); }

// The slot is not checked and must lie in 0 to 125. At most three characters are written, so the
// result always ends in a zero: slot 0 gives "PU", slot 101 "!PG" and slot 106 "M".
void CommandName(int slot, char name[4]) {
    const std::uint16_t m = kCommandEntries[slot].mnemonic;
    int n = 0;
    if (slot >= kGpglStart) {
        // Copied unchanged, since clearing bit 0x20 as below would turn '*' (0x2A) into the
        // control byte 0x0A.
        name[n++] = static_cast<char>(m & 0xFF);
    } else {
        if (slot >= kBangStart) name[n++] = '!';
        name[n++] = static_cast<char>((m >> 8) & ~0x20);  // upper case, as the mnemonics are usually written
        name[n++] = static_cast<char>(m & 0xFF & ~0x20);
    }
    while (n < 4) name[n++] = '\0';
}

}  // namespace vk
