// Code page conversion through the C library's iconv.
#include "host/PlatformText.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vkhost {

namespace {

const char* CharsetName(int codePage) {
    switch (codePage) {
    case 1252: return "CP1252";
    case 1251: return "CP1251";
    case 932: return "CP932";
    default: return nullptr;
    }
}

// A C library without the Windows name of the Japanese code page (the one of WebAssembly) has its base,
// Shift_JIS, which holds every text the plug-in shows.
iconv_t Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
    const auto base = [](const char* name) { return std::strcmp(name, "CP932") == 0 ? "SHIFT_JIS" : name; };
    return iconv_open(base(to), base(from));
}

std::optional<std::string> Convert(const std::string& in, const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return std::nullopt;
    iconv_t cd = Open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::vector<char> source(in.begin(), in.end());
    char* src = source.data();
    std::size_t srcLeft = source.size();
    char chunk[256];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> PlatformTextToUtf8(const std::string& bytes, int codePage) {
    return Convert(bytes, CharsetName(codePage), "UTF-8");
}

std::optional<std::string> Utf8ToPlatformText(const std::string& utf8, int codePage) {
    return Convert(utf8, "UTF-8", CharsetName(codePage));
}

}  // namespace vkhost
