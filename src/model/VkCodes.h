// Composed error codes of the document model and API, (module, code) as gMakeErrCode builds them.
#ifndef VK_MODEL_VKCODES_H
#define VK_MODEL_VKCODES_H

#include <cstdint>

constexpr unsigned long VkCode(unsigned char module, unsigned short code) {
    return (static_cast<unsigned long>(module) << 24) | (static_cast<unsigned long>(code) << 8) | 1UL;
}

#endif
