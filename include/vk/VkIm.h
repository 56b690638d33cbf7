// The plot-file importer: reads an HP-GL or GP-GL plot file into a VIF document of the store.
#ifndef VK_VKIM_H
#define VK_VKIM_H

#include "VkError.h"

extern "C" {
unsigned long VkImPLTToVIF(const char* path, unsigned short useExisting, short* docIndex, double* stepSize);
}

#endif
