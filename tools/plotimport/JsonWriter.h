// The JSON form of an imported VIF document (layers, paths, components with every point, in millimetres).
#ifndef PLOTIMPORT_JSONWRITER_H
#define PLOTIMPORT_JSONWRITER_H

#include <cstdio>

#include <vk/VkIm.h>

#include "VifSnapshot.h"

namespace plotimport {

// Writes the document as one JSON object followed by a newline; false when the stream reports an error. With
// a report, the object ends with a "report" member.
bool WriteJson(const VifSnapshot& document, const VKIMPORTREPORT* report, std::FILE* out);

}  // namespace plotimport

#endif
