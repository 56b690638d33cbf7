// The whole exported interface of the library.
#ifndef VK_VK_H
#define VK_VK_H

#include "VkError.h"
#include "VkTypes.h"
#include "VkGi.h"
#include "VkVi.h"
#include "VkIm.h"

#endif
