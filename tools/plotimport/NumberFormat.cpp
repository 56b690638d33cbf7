// Shortest round-trip text by exact interval arithmetic. A finite value v = c * 2^q stands for every real
// number that reads back as v: the interval between the midpoints to its neighbours (ends included when c
// is even, since a tie reads back to the even neighbour). Scaled by a power of ten so that it spans a few
// dozen units or more, the interval's ends and v itself are computed exactly as an integer part plus a flag
// "nothing after the point"; the shortest text is then the largest power of ten 10^t of which some multiple
// lies in the interval, and of those multiples the one nearest v. Most values take a shortcut at the scale
// where the interval is 1 to 10 units wide (one product of a word); the others need 128-bit products or, at
// the far ends of the range, a small big-integer.
#include "NumberFormat.h"

#include <cstdint>
#include <cstring>

namespace plotimport {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr u64 kPow10[20] = {1ull,
                            10ull,
                            100ull,
                            1000ull,
                            10000ull,
                            100000ull,
                            1000000ull,
                            10000000ull,
                            100000000ull,
                            1000000000ull,
                            10000000000ull,
                            100000000000ull,
                            1000000000000ull,
                            10000000000000ull,
                            100000000000000ull,
                            1000000000000000ull,
                            10000000000000000ull,
                            100000000000000000ull,
                            1000000000000000000ull,
                            10000000000000000000ull};

// 5^e for e <= 27, the largest power of five below 2^63.
constexpr int kMaxSmallPow5 = 27;
constexpr u64 Pow5(int e) { return e == 0 ? 1 : 5 * Pow5(e - 1); }
struct Pow5Table {
    u64 v[kMaxSmallPow5 + 1];
    constexpr Pow5Table() : v() {
        for (int e = 0; e <= kMaxSmallPow5; ++e) v[e] = Pow5(e);
    }
};
constexpr Pow5Table kPow5;

// floor(log10(2^e)) for |e| <= 1650: 78913 / 2^18 is log10(2) closely enough over that range.
int FloorLog10Pow2(int e) {
    return e >= 0 ? (e * 78913) >> 18 : -((-e * 78913 + (1 << 18) - 1) >> 18);
}

int BitLength(u64 v) {
#if defined(__GNUC__) || defined(__clang__)
    return v == 0 ? 0 : 64 - __builtin_clzll(v);
#else
    int n = 0;
    for (; v != 0; v >>= 1) ++n;
    return n;
#endif
}

// A non-negative integer of up to kLimbs 32-bit limbs, least significant first, without leading zero limbs.
// The largest numbers here are a double's integer value (1024 bits) and 5^341 times a 55-bit significand.
class Big {
public:
    static constexpr int kLimbs = 40;

    explicit Big(u64 v) {
        while (v != 0) {
            d_[n_++] = static_cast<u32>(v);
            v >>= 32;
        }
    }
    bool IsZero() const { return n_ == 0; }
    u64 Low64() const {
        return (n_ > 0 ? d_[0] : 0) | (n_ > 1 ? static_cast<u64>(d_[1]) << 32 : 0);
    }
    void MulSmall(u32 m) {
        u64 carry = 0;
        for (int i = 0; i < n_; ++i) {
            const u64 t = static_cast<u64>(d_[i]) * m + carry;
            d_[i] = static_cast<u32>(t);
            carry = t >> 32;
        }
        if (carry != 0) d_[n_++] = static_cast<u32>(carry);
    }
    void MulPow5(int e) {
        for (; e >= 13; e -= 13) MulSmall(1220703125u);  // 5^13
        if (e > 0) MulSmall(static_cast<u32>(kPow5.v[e]));
    }
    void ShiftLeft(int bits) {
        if (n_ == 0 || bits == 0) return;
        const int words = bits / 32, rest = bits % 32;
        if (rest != 0) {
            u32 carry = 0;
            for (int i = 0; i < n_; ++i) {
                const u32 next = d_[i] >> (32 - rest);
                d_[i] = (d_[i] << rest) | carry;
                carry = next;
            }
            if (carry != 0) d_[n_++] = carry;
        }
        if (words != 0) {
            std::memmove(d_ + words, d_, sizeof(u32) * static_cast<std::size_t>(n_));
            std::memset(d_, 0, sizeof(u32) * static_cast<std::size_t>(words));
            n_ += words;
        }
    }
    // Shifts right; whether every bit shifted out was zero.
    bool ShiftRight(int bits) {
        const int words = bits / 32, rest = bits % 32;
        bool exact = true;
        for (int i = 0; i < words && i < n_; ++i) exact = exact && d_[i] == 0;
        if (words >= n_) {
            n_ = 0;
            return exact;
        }
        std::memmove(d_, d_ + words, sizeof(u32) * static_cast<std::size_t>(n_ - words));
        n_ -= words;
        if (rest != 0) {
            exact = exact && (d_[0] & ((1u << rest) - 1)) == 0;
            for (int i = 0; i < n_; ++i) d_[i] = (d_[i] >> rest) | (i + 1 < n_ ? d_[i + 1] << (32 - rest) : 0);
        }
        Trim();
        return exact;
    }
    int Compare(const Big& o) const {
        if (n_ != o.n_) return n_ < o.n_ ? -1 : 1;
        for (int i = n_ - 1; i >= 0; --i)
            if (d_[i] != o.d_[i]) return d_[i] < o.d_[i] ? -1 : 1;
        return 0;
    }
    // this -= o, for o <= this.
    void Subtract(const Big& o) {
        u64 borrow = 0;
        for (int i = 0; i < n_; ++i) {
            const u64 t = static_cast<u64>(d_[i]) - (i < o.n_ ? o.d_[i] : 0) - borrow;
            d_[i] = static_cast<u32>(t);
            borrow = (t >> 32) != 0 ? 1 : 0;
        }
        Trim();
    }
    // this /= m; the remainder.
    u32 DivSmall(u32 m) {
        u64 rest = 0;
        for (int i = n_ - 1; i >= 0; --i) {
            const u64 t = (rest << 32) | d_[i];
            d_[i] = static_cast<u32>(t / m);
            rest = t % m;
        }
        Trim();
        return static_cast<u32>(rest);
    }

private:
    void Trim() {
        while (n_ > 0 && d_[n_ - 1] == 0) --n_;
    }
    u32 d_[kLimbs] = {};
    int n_ = 0;
};

// floor(x * 2^e2 / 10^k) and whether nothing was cut off; the caller keeps the quotient below 2^64.
struct Scaled {
    u64 floor;
    bool exact;
};

Scaled Scale(u64 x, int e2, int k) {
    const int b = -k;      // x * 2^e2 * 10^b = x * 5^b * 2^s
    const int s = e2 + b;  //
#ifdef __SIZEOF_INT128__
    using u128 = unsigned __int128;
    if (b >= 0 && b <= kMaxSmallPow5) {
        const u128 n = static_cast<u128>(x) * kPow5.v[b];  // below 2^127
        if (s >= 0 && s < 64) return {static_cast<u64>(n << s), true};
        if (s < 0 && -s < 128) return {static_cast<u64>(n >> -s), (n & ((static_cast<u128>(1) << -s) - 1)) == 0};
    } else if (b < 0 && -b <= kMaxSmallPow5) {
        const int xBits = BitLength(x);
        if (s >= 0 && s + xBits < 128) {
            const u128 n = static_cast<u128>(x) << s;
            const u64 d = kPow5.v[-b];
            return {static_cast<u64>(n / d), n % d == 0};
        }
        if (s < 0 && -s <= 64) {
            const u128 d = static_cast<u128>(kPow5.v[-b]) << -s;
            return {static_cast<u64>(x / d), x % d == 0};
        }
    }
#endif
    Big n(x);
    if (b >= 0) {
        n.MulPow5(b);
        if (s >= 0) {
            n.ShiftLeft(s);
            return {n.Low64(), true};
        }
        const bool exact = n.ShiftRight(-s);
        return {n.Low64(), exact};
    }
    Big d(1);
    d.MulPow5(-b);
    if (s >= 0)
        n.ShiftLeft(s);
    else
        d.ShiftLeft(-s);
    // Binary long division; the quotient has at most 64 bits.
    d.ShiftLeft(63);
    u64 q = 0;
    for (int i = 63; i >= 0; --i) {
        if (n.Compare(d) >= 0) {
            n.Subtract(d);
            q |= static_cast<u64>(1) << i;
        }
        d.ShiftRight(1);
    }
    return {q, n.IsZero()};
}

// The scaled interval around a value: its ends, and whether they belong to it.
struct Interval {
    Scaled lo, hi;
    bool inclusive;
};

// Divisions by the power of ten as a constant (a multiplication), through a switch over the exponent.
// The conditions are combined with & rather than &&: they depend on the digits, so branches on them would be
// guessed wrong half the time.
template <u64 P>
u64 FirstMultiple(const Interval& iv) {
    const u64 n = iv.lo.floor / P;
    return n + 1 - static_cast<u64>(iv.lo.exact & (n * P == iv.lo.floor) & iv.inclusive);
}
template <u64 P>
u64 LastMultiple(const Interval& iv) {
    const u64 n = iv.hi.floor / P;
    return n - static_cast<u64>(iv.hi.exact & (n * P == iv.hi.floor) & !iv.inclusive);
}
template <u64 P>
bool HasMultipleOf(const Interval& iv) {
    return FirstMultiple<P>(iv) <= LastMultiple<P>(iv);
}
// The multiple of P nearest v (halves to even), kept within the interval; `twice` is 2v scaled.
template <u64 P>
u64 NearestMultipleOf(const Interval& iv, const Scaled& twice) {
    const u64 whole = twice.floor / (2 * P), rest = twice.floor % (2 * P);
    const bool up = rest > P || (rest == P && (!twice.exact || (whole & 1) != 0));
    u64 n = whole + (up ? 1 : 0);
    const u64 lowest = FirstMultiple<P>(iv), highest = LastMultiple<P>(iv);
    if (n < lowest) n = lowest;
    if (n > highest) n = highest;
    return n;
}

#define PLOTIMPORT_POW10_CASES(F)                                                                               \
    F(0, 1ull) F(1, 10ull) F(2, 100ull) F(3, 1000ull) F(4, 10000ull) F(5, 100000ull) F(6, 1000000ull)               \
    F(7, 10000000ull) F(8, 100000000ull) F(9, 1000000000ull) F(10, 10000000000ull) F(11, 100000000000ull)           \
    F(12, 1000000000000ull) F(13, 10000000000000ull) F(14, 100000000000000ull) F(15, 1000000000000000ull)           \
    F(16, 10000000000000000ull) F(17, 100000000000000000ull) F(18, 1000000000000000000ull)

bool HasMultiple(const Interval& iv, int t) {
    switch (t) {
#define PLOTIMPORT_CASE(T, P) \
    case T: return HasMultipleOf<P>(iv);
        PLOTIMPORT_POW10_CASES(PLOTIMPORT_CASE)
#undef PLOTIMPORT_CASE
    }
    return false;
}

u64 Nearest(const Interval& iv, const Scaled& twice, int t) {
    switch (t) {
#define PLOTIMPORT_CASE(T, P) \
    case T: return NearestMultipleOf<P>(iv, twice);
        PLOTIMPORT_POW10_CASES(PLOTIMPORT_CASE)
#undef PLOTIMPORT_CASE
    }
    return 0;
}
#undef PLOTIMPORT_POW10_CASES

struct Decimal {
    u64 digits;    // without trailing zeros
    int exponent;  // the value is digits * 10^exponent
};

// The shortest decimal that reads back as c * 2^q (c > 0). `irregular`: the neighbour below is half as far
// as the one above (c is the smallest significand of a binade other than the lowest). `scaleDigits` puts v
// between 10^scaleDigits and 2 * 10^(scaleDigits+1) after scaling, where even the narrowest interval is
// dozens of units wide and the upper end still fits in 64 bits.
// Most values (q <= 0, a regular spacing): scaled by 10^-k with k = floor(log10(2^q)), the interval is 2^q / 10^k
// wide, 1 to 10 units, and centred on v. So it holds at most one multiple of ten, and when it holds none the
// answer is the integer nearest v, which always lies strictly inside: it is at most half a unit from v, and
// the interval reaches at least half a unit either side, exactly half only for q = 0, where v is an integer.
// The scaled numbers are c * 5^-k shifted right, in a word W wide enough for them.
template <class W>
Decimal ShortestNearUnit(u64 c, int k, int shift, u64 five) {
    const W m = static_cast<W>(c) * five;
    const W l = 4 * m - 2 * static_cast<W>(five), h = 4 * m + 2 * static_cast<W>(five), w = 8 * m;
    const W mask = (static_cast<W>(1) << shift) - 1;
    const Interval iv{{static_cast<u64>(l >> shift), (l & mask) == 0},
                      {static_cast<u64>(h >> shift), (h & mask) == 0},
                      (c & 1) == 0};
    const u64 twice = static_cast<u64>(w >> shift), whole = twice / 2;
    const u64 up = twice & (static_cast<u64>((w & mask) != 0) | whole) & 1;
    // Chosen without a branch: whether the interval holds a multiple of ten is a coin toss.
    const u64 ten = FirstMultiple<10>(iv), one = whole + up;
    const bool byTen = ten <= LastMultiple<10>(iv);
    u64 n = byTen ? ten : one;
    int e = byTen ? k + 1 : k;
    // Only a multiple of ten can end in zeros (had the integer nearest v ended in one, the interval would hold
    // a multiple of ten), and only a multiple of a hundred does: a rare loop, a well-predicted test.
    for (; n % 10 == 0; n /= 10) ++e;
    return {n, e};
}

#if defined(__GNUC__) || defined(__clang__)
#define PLOTIMPORT_INLINE inline __attribute__((always_inline))
#define PLOTIMPORT_NOINLINE __attribute__((noinline))
#else
#define PLOTIMPORT_INLINE inline
#define PLOTIMPORT_NOINLINE
#endif

Decimal ShortestAnyScale(u64 c, int q, bool irregular, int scaleDigits);

// The common case in line, the rest out of line.
PLOTIMPORT_INLINE Decimal Shortest(u64 c, int q, bool irregular, int scaleDigits) {
    if (!irregular && q <= 0) {
        const int k = FloorLog10Pow2(q), b = -k, shift = -(q - 2 + b);
        if (b <= kMaxSmallPow5 && shift > 0) {
            const u64 five = kPow5.v[b];
            // 8 * c * 5^b must fit the word.
            if (BitLength(c) + BitLength(five) + 4 <= 64 && shift < 64) return ShortestNearUnit<u64>(c, k, shift, five);
#ifdef __SIZEOF_INT128__
            if (shift < 128) return ShortestNearUnit<unsigned __int128>(c, k, shift, five);
#endif
        }
    }
    return ShortestAnyScale(c, q, irregular, scaleDigits);
}

PLOTIMPORT_NOINLINE Decimal ShortestAnyScale(u64 c, int q, bool irregular, int scaleDigits) {
    // The ends of the interval and twice v, all in units of 2^(q-2) and scaled by 10^-k.
    const int k = FloorLog10Pow2(q + BitLength(c) - 1) - scaleDigits;
    const u64 loUnits = 4 * c - (irregular ? 1 : 2), hiUnits = 4 * c + 2, twiceUnits = 8 * c;
    Scaled lo, hi, twice;
#ifdef __SIZEOF_INT128__
    // The usual case, all three at once: a multiplication by 5^-k and a shift to the right.
    using u128 = unsigned __int128;
    const int b = -k, shift = -(q - 2 + b);
    if (b >= 0 && b <= kMaxSmallPow5 && shift > 0 && shift < 128) {
        const u64 five = kPow5.v[b];
        const u128 mask = (static_cast<u128>(1) << shift) - 1;
        const u128 l = static_cast<u128>(loUnits) * five, h = static_cast<u128>(hiUnits) * five,
                   w = static_cast<u128>(twiceUnits) * five;
        lo = {static_cast<u64>(l >> shift), (l & mask) == 0};
        hi = {static_cast<u64>(h >> shift), (h & mask) == 0};
        twice = {static_cast<u64>(w >> shift), (w & mask) == 0};
    } else
#endif
    {
        lo = Scale(loUnits, q - 2, k);
        hi = Scale(hiUnits, q - 2, k);
        twice = Scale(twiceUnits, q - 2, k);
    }
    const Interval interval{lo, hi, (c & 1) == 0};

    // The interval is wider than hi.floor - lo.floor - 1, so a multiple of any power of ten below that lies
    // strictly inside it; start from the largest such power.
    const u64 span = hi.floor - lo.floor;
    int t = 0;
    while (t + 1 < 19 && kPow10[t + 1] + 1 < span) ++t;
    while (t + 1 < 19 && HasMultiple(interval, t + 1)) ++t;
    return {Nearest(interval, twice, t), t + k};
}

// The number of decimal digits of v (at least one).
int DigitCount(u64 v) {
    if (v == 0) return 1;
    // (bits * 1233) >> 12 is floor(log10(2^bits)); one comparison settles the rest.
    const int t = (BitLength(v) * 1233) >> 12;
    return t - (v < kPow10[t] ? 1 : 0) + 1;
}

// Writes v as `count` decimal digits (leading zeros where v has fewer), two at a time from the end, and
// returns the end.
char* WriteDigits(char* at, u64 v, int count) {
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* end = at + count;
    char* p = end;
    while (v >= 100) {
        const unsigned pair = static_cast<unsigned>(v % 100) * 2;
        v /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (v >= 10) {
        *--p = kPairs[v * 2 + 1];
        *--p = kPairs[v * 2];
    } else {
        *--p = static_cast<char>('0' + v);
    }
    while (p > at) *--p = '0';
    return end;
}

char* WriteDigits(char* at, u64 v) { return WriteDigits(at, v, DigitCount(v)); }

// The integer c * 2^q (q >= 0) in decimal; a std::string, since a double's integers run to 309 digits.
void AppendInteger(std::string& out, u64 c, int q) {
    if (q < 64 - BitLength(c)) {
        char text[20];
        out.append(text, WriteDigits(text, c << q));
        return;
    }
    Big n(c);
    n.ShiftLeft(q);
    // Groups of nine digits, the last group first.
    u32 groups[40];
    int count = 0;
    while (!n.IsZero()) groups[count++] = n.DivSmall(1000000000u);
    char text[20];
    out.append(text, WriteDigits(text, groups[--count]));
    while (count > 0) {
        u32 g = groups[--count];
        char nine[9];
        for (int i = 8; i >= 0; --i, g /= 10) nine[i] = static_cast<char>('0' + g % 10);
        out.append(nine, 9);
    }
}

char* WriteSpecial(char* at, bool negative, bool nan, bool zero) {
    if (negative) *at++ = '-';
    const char* word = zero ? "0" : nan ? "nan" : "inf";
    const std::size_t n = std::strlen(word);
    std::memcpy(at, word, n);
    return at + n;
}

// Writes the d digits of v with a decimal point after the first `whole` (0 < whole < d), straight into
// place from the last digit back, and returns the end.
char* WriteWithPoint(char* at, u64 v, int d, int whole) {
    char* const end = at + d + 1;
    WriteDigits(at + whole + 1, v % kPow10[d - whole], d - whole);
    at[whole] = '.';
    WriteDigits(at, v / kPow10[d - whole], whole);
    return end;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define PLOTIMPORT_WORD_DIGITS 1
// The eight decimal digits of v < 10^8 as text in one word, the first digit in the lowest byte: the halves,
// quarters and single digits of all lanes at once, each division a multiplication and a shift.
u64 EightDigits(u64 v) {
    const u64 high = (v * 109951163) >> 40;  // v / 10^4
    const u64 fours = high | ((v - high * 10000) << 32);
    const u64 hundreds = ((fours * 10486) >> 20) & 0x0000007f0000007full;  // each lane / 100
    const u64 twos = hundreds | ((fours - hundreds * 100) << 16);
    const u64 tens = ((twos * 103) >> 10) & 0x000f000f000f000full;  // each lane / 10
    return (tens | ((twos - tens * 10) << 8)) + 0x3030303030303030ull;
}
#endif

// Writes the d digits of v, with a decimal point after the first `whole` when whole < d, and returns the
// end. May store up to 9 bytes from `at` whatever the length.
PLOTIMPORT_INLINE char* WritePlain(char* at, u64 v, int d, int whole) {
#ifdef PLOTIMPORT_WORD_DIGITS
    if (d <= 8) {
        const u64 w = EightDigits(v) >> (8 * (8 - d));
        if (whole >= d) {
            std::memcpy(at, &w, sizeof w);
            return at + d;
        }
        const int shift = 8 * whole;
        const u64 low = w & ((static_cast<u64>(1) << shift) - 1), high = w >> shift;
        const u64 text = low | (static_cast<u64>('.') << shift) | (shift + 8 < 64 ? high << (shift + 8) : 0);
        std::memcpy(at, &text, sizeof text);
        if (d == 8) at[8] = static_cast<char>(high >> (8 * (7 - whole)));
        return at + d + 1;
    }
#endif
    return whole >= d ? WriteDigits(at, v, d) : WriteWithPoint(at, v, d, whole);
}

// Writes the decimal in the shorter of plain and exponent notation (plain when they are as long). Digits and
// runs of zeros are stored a word at a time, which may reach past the end of the text but stays within
// kShortestChars.
PLOTIMPORT_INLINE char* WriteDecimal(char* at, bool negative, const Decimal& dec, u64 c, int q) {
    if (negative) *at++ = '-';
    const int d = DigitCount(dec.digits);
    const int x = d - 1 + dec.exponent;  // the exponent of the first digit
    const int sciLength = d + (d > 1 ? 1 : 0) + 2 + (x >= 100 || x <= -100 ? 3 : 2);
    const int plainLength = dec.exponent >= 0 ? d + dec.exponent : x >= 0 ? d + 1 : 1 - x + d;
    if (plainLength <= sciLength) {
        if (dec.exponent == 0) return WritePlain(at, dec.digits, d, d);
        if (dec.exponent > 0) {
            if (q >= 0) {
                // Digits that end before the decimal point: the exact integer, which is what those digits
                // stand for and no longer.
                std::string whole;
                AppendInteger(whole, c, q);
                std::memcpy(at, whole.data(), whole.size());
                return at + whole.size();
            }
            at = WriteDigits(at, dec.digits, d);
            for (int i = 0; i < dec.exponent; ++i) *at++ = '0';
            return at;
        }
        if (x >= 0) return WritePlain(at, dec.digits, d, x + 1);
        // Plain notation is chosen only while it is short: at most four zeros after the point.
        static const char kZeros[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
        *at++ = '0';
        *at++ = '.';
        std::memcpy(at, kZeros, sizeof kZeros);
        return WritePlain(at + (-x - 1), dec.digits, d, d);
    }
    at = WritePlain(at, dec.digits, d, 1);
    *at++ = 'e';
    *at++ = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax >= 100) *at++ = static_cast<char>('0' + ax / 100);
    *at++ = static_cast<char>('0' + ax / 10 % 10);
    *at++ = static_cast<char>('0' + ax % 10);
    return at;
}

// A double's significand, binary exponent and sign: v = (-1)^negative * c * 2^q.
struct Parts {
    bool negative;
    u64 c;
    int q;
    int biased;  // the stored exponent: 0 for zero and subnormals, 2047 for non-finite values
};

constexpr u64 kHidden = static_cast<u64>(1) << 52;

Parts Split(double v) {
    u64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const u64 fraction = bits & ((static_cast<u64>(1) << 52) - 1);
    Parts p{(bits >> 63) != 0, fraction, -1074, biased};
    if (biased != 0) {
        p.c = fraction | kHidden;
        p.q = biased - 1075;
    }
    return p;
}

}  // namespace

char* FormatShortest(char* at, float v) {
    u32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    const u32 fraction = bits & 0x7fffff;
    if (biased == 0xff) return WriteSpecial(at, negative, fraction != 0, false);
    if (biased == 0 && fraction == 0) return WriteSpecial(at, negative, false, true);
    const u64 c = biased == 0 ? fraction : (fraction | 0x800000u);
    const int q = biased == 0 ? -149 : biased - 150;
    return WriteDecimal(at, negative, Shortest(c, q, fraction == 0 && biased > 1, 9), c, q);
}

char* FormatShortest(char* at, double v) {
    const Parts p = Split(v);
    if (p.biased == 0x7ff) return WriteSpecial(at, p.negative, p.c != kHidden, false);
    if (p.c == 0) return WriteSpecial(at, p.negative, false, true);
    const bool irregular = p.c == kHidden && p.biased > 1;
    return WriteDecimal(at, p.negative, Shortest(p.c, p.q, irregular, 17), p.c, p.q);
}

void AppendTwoDecimals(std::string& out, double v) {
    const Parts p = Split(v);
    char text[kShortestChars];
    if (p.biased == 0x7ff) {
        out.append(text, WriteSpecial(text, p.negative, p.c != kHidden, false));
        return;
    }
    if (p.negative) out += '-';
    if (p.c == 0) {
        out += '0';
        return;
    }
    if (p.q >= 0) {
        // An integer, and every double from 2^53 up is one.
        AppendInteger(out, p.c, p.q);
        return;
    }
    // |v| < 2^53: floor(200 |v|) fits in 64 bits, and says which hundredth |v| is nearest.
    const Scaled twice = Scale(p.c, p.q + 1, -2);
    u64 hundredths = twice.floor / 2;
    if ((twice.floor & 1) != 0 && (!twice.exact || (hundredths & 1) != 0)) ++hundredths;
    out.append(text, WriteDigits(text, hundredths / 100));
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction == 0) return;
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
}

}  // namespace plotimport
