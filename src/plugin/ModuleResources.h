// The module's resources as the build writes them beside it: the plug-in property list (twice: resource
// 16000 in US English and 115 in Japanese) and the step-size dialog template 118.
#ifndef VK_PLUGIN_MODULERESOURCES_H
#define VK_PLUGIN_MODULERESOURCES_H

#include <vector>

#include "host/platform/Dialog.h"
#include "host/platform/ResourceFile.h"

namespace vkplugin {

// Property list: a 16-bit 1, a 32-bit version 0 and a 32-bit count 3, then the properties 'kind' = 'SPEA',
// 'ivrs' = 2 and 'wx86' = "PluginMain" with two zero bytes, each as vendor 'ADBE', key, id 0, length, data.
vkplatform::Bytes PlugInPropertyList();

vkplatform::DialogTemplate StepSizeDialogTemplate();

std::vector<vkplatform::Resource> ModuleResources();

}  // namespace vkplugin

#endif
