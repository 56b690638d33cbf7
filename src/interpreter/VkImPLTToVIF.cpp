// The exported plot-file importer.
#include <vk/VkIm.h>

#include "foundation/Guard.h"
#include "interpreter/CVkFile.h"
#include "interpreter/CVkPLTFormat.h"

extern "C" unsigned long VkImPLTToVIF(const char* path, unsigned short useExisting, short* docIndex,
                                      double* stepSize) {
    return vk::Guarded([&] {
        // No step size to read is the same as asking for the default.
        const double step = stepSize != nullptr ? *stepSize : 0.0;
        CVkFile file(new CVkPLTFormat(step));
        vk::RaiseIfError(file.Import(path, useExisting, docIndex));
    });
}
