// Conversion of the host's 8-bit platform text (Windows code pages 1252, 1251 and 932) to UTF-8, for programs
// that show what a module said.
#ifndef VK_HOST_PLATFORMTEXT_H
#define VK_HOST_PLATFORMTEXT_H

#include <optional>
#include <string>

namespace vkhost {

// Nothing when the code page is unknown or the bytes are not valid in it.
std::optional<std::string> PlatformTextToUtf8(const std::string& bytes, int codePage);
// The reverse, for programs that hand text to a module.
std::optional<std::string> Utf8ToPlatformText(const std::string& utf8, int codePage);

}  // namespace vkhost

#endif
