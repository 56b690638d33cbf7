// Number text for the writers, computed exactly with integer arithmetic (no floating-point library
// formatting, which some C++ libraries lack): the shortest text that reads back as a given single- or
// double-precision value, and a value rounded to two decimals.
#ifndef PLOTIMPORT_NUMBERFORMAT_H
#define PLOTIMPORT_NUMBERFORMAT_H

#include <cstddef>
#include <string>

namespace plotimport {

// Room FormatShortest may need: "-2.2250738585072014e-308" and the like.
constexpr std::size_t kShortestChars = 25;

// Writes the shortest text that reads back, in the value's own precision, as exactly `v`, and returns the
// end. Of several such texts of that length the one nearest `v` is taken (ties to an even last digit). The
// text is plain decimal when that is no longer than the exponent form ("123.5", "0.001", "16777216"; the
// exact integer when the digits end before the decimal point) and otherwise the exponent form with a
// signed exponent of at least two digits ("1e+20", "1.5e-07"); zero is "0" or "-0"; non-finite values are
// "inf", "-inf", "nan" and "-nan".
char* FormatShortest(char* at, float v);
char* FormatShortest(char* at, double v);

// Appends `v` rounded to two decimals (halves to even), with the trailing zeros of the fraction and a bare
// decimal point left out: "12.5", "-3", "0.07".
void AppendTwoDecimals(std::string& out, double v);

}  // namespace plotimport

#endif
