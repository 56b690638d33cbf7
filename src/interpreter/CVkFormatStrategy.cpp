// Opening and closing the byte stream of an imported file.
#include "interpreter/CVkFormatStrategy.h"

#include <vk/VkError.h>

CVkFormatStrategy::~CVkFormatStrategy() {
    if (m_poStream != nullptr) std::fclose(m_poStream);
}

unsigned long CVkFormatStrategy::Open(const char* path, const char* mode) {
    if (m_poStream != nullptr) Close();
    // fopen of a null path or mode is undefined; it can only mean a file that cannot be opened.
    if (path != nullptr && mode != nullptr) m_poStream = std::fopen(path, mode);
    return m_poStream != nullptr ? 0 : gMakeErrCode(1, 2);
}

unsigned long CVkFormatStrategy::Close() {
    if (m_poStream == nullptr) return 0;
    std::FILE* stream = m_poStream;
    m_poStream = nullptr;
    return std::fclose(stream) == 0 ? 0 : gMakeErrCode(1, 4);
}
