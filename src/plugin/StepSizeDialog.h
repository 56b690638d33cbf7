// The step-size dialog: resource 118 of the module, shown modally over the host's main window.
#ifndef VK_PLUGIN_STEPSIZEDIALOG_H
#define VK_PLUGIN_STEPSIZEDIALOG_H

#include <cstdint>
#include <string>

#include "host/platform/Dialog.h"

namespace vkplugin {

constexpr std::uint32_t kStepSizeDialogResource = 118;
constexpr int kStepSizeControl = 1006;   // combo box with an edit field
constexpr int kPromptControl = -1;       // static text
constexpr int kStepSizeFieldLength = 19; // characters read from the field

// The dialog procedure; its parameter points to the double that receives the step size.
std::intptr_t StepSizeDialogProc(vkplatform::Dialog* dialog, std::uint32_t message, std::intptr_t wparam,
                                 std::intptr_t lparam);

// Shows the dialog from the resources of the module at modulePath and returns the step size in millimetres
// that the field held when the dialog ended; 0.0 (the importer's default) when it could not be shown.
double RunStepSizeDialog(const std::string& modulePath, void* owner);

}  // namespace vkplugin

#endif
