// Language choice, the text tables and the numeric locale of the shell.
#include "plugin/Localisation.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "ShellTexts.gen.h"
#include "plugin/Suites.h"

namespace vkplugin {

// Maps the host's locale names to a language index that selects the shell's texts, step size
// labels and decimal separator. The separator follows a numeric locale kept here only as a name,
// which SetNumericLocale records without touching the C library's locale. ParseDecimal reads it
// through DecimalSeparator, so the name must be set before text is parsed. SaveLocale and
// RestoreLocale bracket such a change and cover both that name and the process locale.
int gLanguageIndex = kEnglish;

namespace {

constexpr const char* kLocaleNames[kLanguageCount] = {"en_US", "fr_FR", "de_DE", "it_IT",
                                                      "es_ES", "ru_RU", "ja_JP"};
// Parallel to kLocaleNames: one language index must select the same language in both tables.
constexpr const char* kNumericLocaleNames[kLanguageCount] = {"English", "French",  "German",  "Italian",
                                                             "Spanish", "Russian", "Japanese"};

// The generated table must list the texts in TextId order.
constexpr const char* kTextKeys[] = {"menuItem", "openFileTitle", "stepSizeTitle", "okButton",
                                     "stepSizePrompt", "message1", "message2", "message3",
                                     "message4", "message5", "message6"};
constexpr bool SameKey(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}
constexpr bool TableMatchesIds() {
    // Comparing the counts first keeps the loop below from indexing past the shorter table.
    if (sizeof kGeneratedTexts / sizeof kGeneratedTexts[0] != sizeof kTextKeys / sizeof kTextKeys[0]) return false;
    for (std::size_t i = 0; i < sizeof kTextKeys / sizeof kTextKeys[0]; ++i)
        if (!SameKey(kGeneratedTexts[i].key, kTextKeys[i])) return false;
    return true;
}
static_assert(TableMatchesIds(), "ShellTexts.txt must list the texts in TextId order");

constexpr const char* kStepSizePoint[kStepSizeCount] = {"0.01", "0.025", "0.05", "0.1"};
constexpr const char* kStepSizeComma[kStepSizeCount] = {"0,01", "0,025", "0,05", "0,1"};

// A range test, so it depends on the comma languages being numbered without a gap from kFrench to
// kRussian.
bool UsesDecimalComma(int language) { return language >= kFrench && language <= kRussian; }

// The host's locale name of the kind, "" when it gives none.
std::string HostLocaleName(std::int32_t kind) {
    const auto* formats = StringFormatUtilsSuite();
    const auto* blocks = BlocksSuite();
    if (formats == nullptr || blocks == nullptr) return {};
    char* block = nullptr;
    if (formats->GetLocaleName(kind, &block) != vkhost::kNoErr || block == nullptr) return {};
    // Copied before the host's block is freed.
    std::string name = block;
    blocks->FreeBlock(block);
    return name;
}

int IndexOfLocaleName(const std::string& name) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (name == kLocaleNames[i]) return i;
    return -1;
}

std::string gNumericLocale = kNumericLocaleNames[kEnglish];

}  // namespace

int GetLanguageIndex() {
    const int index = IndexOfLocaleName(HostLocaleName(vkhost::kLocaleInterface));
    // Only exact names match: "fr_CA" is not in the table, gives -1 and falls back to English.
    return index < 0 ? kEnglish : index;
}

const char* GetNumericLocaleName() {
    const int index = IndexOfLocaleName(HostLocaleName(vkhost::kLocaleFormats));
    return kNumericLocaleNames[index < 0 ? kEnglish : index];
}

const char* Text(TextId id, int language) {
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    // The language has been brought into range above, but the id is used as the row unchecked.
    return kGeneratedTexts[static_cast<int>(id)].text[language];
}

const char* StepSizeText(int entry, int language) {
    if (entry < 0 || entry >= kStepSizeCount) return "";
    return UsesDecimalComma(language) ? kStepSizeComma[entry] : kStepSizePoint[entry];
}

void SetNumericLocale(const char* name) { gNumericLocale = name != nullptr ? name : ""; }

const char* NumericLocale() { return gNumericLocale.c_str(); }

char DecimalSeparator() {
    for (int i = 0; i < kLanguageCount; ++i)
        if (gNumericLocale == kNumericLocaleNames[i]) return UsesDecimalComma(i) ? ',' : '.';
    // Reached when the recorded name is not in the table, as after SetNumericLocale(nullptr),
    // which stores "".
    return '.';
}

SavedLocale SaveLocale() {
    const char* library = std::setlocale(LC_ALL, nullptr);
    return {library != nullptr ? library : "C", gNumericLocale};
}

void RestoreLocale(const SavedLocale& saved) {
    std::setlocale(LC_ALL, saved.library.c_str());
    gNumericLocale = saved.numeric;
}

// Needs a non-null text. With "German" recorded, "0,025" is rewritten to "0.025" and gives 0.025,
// while "0.025" is cut at the point and gives 0. Text without a leading number also gives 0.
double ParseDecimal(const char* text) {
    // Rewrite the text for the "C" locale: the language's separator becomes '.', and a '.' that is not the
    // separator ends the number as any other foreign character would.
    const char separator = DecimalSeparator();
    std::string rewritten;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == separator) {
            rewritten.push_back('.');
        } else if (*p == '.') {
            break;
        } else {
            rewritten.push_back(*p);
        }
    }
    // A locale object of its own makes the conversion independent of whatever setlocale has set,
    // and leaves the process locale unchanged.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0)) return 0.0;
    const double value = strtod_l(rewritten.c_str(), nullptr, c);
    freelocale(c);
    return value;
}

}  // namespace vkplugin
