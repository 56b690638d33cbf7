// The shell's seven languages: which one the host speaks, the texts in each (8-bit strings in the language's
// code page: 1252, 1251 for Russian, 932 for Japanese), the written step sizes, and the numeric locale that
// decides the decimal separator while a step size is read.
#ifndef VK_PLUGIN_LOCALISATION_H
#define VK_PLUGIN_LOCALISATION_H

#include <string>

namespace vkplugin {

enum Language : int {
    kEnglish = 0, kFrench = 1, kGerman = 2, kItalian = 3, kSpanish = 4, kRussian = 5, kJapanese = 6,
};
constexpr int kLanguageCount = 7;

enum class TextId : int {
    kMenuItem,
    kOpenFileTitle,
    kStepSizeTitle,
    kOkButton,
    kStepSizePrompt,
    kMessage1,  // no document
    kMessage2,  // layer not editable
    kMessage3,  // plot file unreadable
    kMessage4,  // no valid path
    kMessage5,  // any other failure
    kMessage6,  // beyond the host's canvas
};

// The most recently determined language index.
extern int gLanguageIndex;

// From the host's interface locale (kind 2): en_US 0, fr_FR 1, de_DE 2, it_IT 3, es_ES 4, ru_RU 5, ja_JP 6;
// any other name, or no answer, 0.
int GetLanguageIndex();
// From the host's format locale (kind 1): "English", "French", "German", "Italian", "Spanish", "Russian" or
// "Japanese"; any other name, or no answer, "English".
const char* GetNumericLocaleName();

// The text in the language (an index out of range reads as English).
const char* Text(TextId id, int language);

constexpr int kStepSizeCount = 4;
constexpr double kStepSizes[kStepSizeCount] = {0.01, 0.025, 0.05, 0.1};
// "0.01" ... for English and Japanese, "0,01" ... for the languages with a decimal comma.
const char* StepSizeText(int entry, int language);

// The numeric locale the shell reads numbers in. The names are those of GetNumericLocaleName; they are the
// shell's own, so reading does not depend on which locales the operating system has installed.
void SetNumericLocale(const char* name);
const char* NumericLocale();
char DecimalSeparator();

// The whole locale: the C library's and the shell's numeric one, saved and put back as a value.
struct SavedLocale {
    std::string library;
    std::string numeric;
};
SavedLocale SaveLocale();
void RestoreLocale(const SavedLocale& saved);

// The C library's decimal conversion, with the current numeric locale's separator in place of its own: the
// longest leading number of `text` (leading white space, sign, digits, separator, exponent), 0.0 when there is
// none.
double ParseDecimal(const char* text);

}  // namespace vkplugin

#endif
