// The import's allowance of hand-overs to the builder: the refusal's result code.
#include "interpreter/ImportLimits.h"

#include <vk/VkError.h>

namespace vk {

unsigned long HandOverRefused() { return gMakeErrCode(1, kImportLimitCode); }

}  // namespace vk
