// The "Import Plot File..." command: choice of file and step size (or the delivery preferences), the import
// into a new VIF document, and the drawing of its layer 0 as host paths in a new group of the current layer.
#ifndef VK_PLUGIN_IMPORTCOMMAND_H
#define VK_PLUGIN_IMPORTCOMMAND_H

#include "host/HostInterface.h"
#include "plugin/HostCoordinates.h"

#include <vk/VkIm.h>

#include <vector>

namespace vkplugin {

constexpr const char kPreferencePrefix[] = "VelkorImportPlotFile";

class ArcLookahead;

// The art the runner, the path drawer and the centring share.
struct ImportTarget {
    vkhost::ArtHandle group = nullptr;        // receives the imported paths
    vkhost::ArtHandle currentPath = nullptr;  // the host path being filled
    // Delete the imported VIF document from the store once it is drawn, instead of leaving it there. Only a
    // caller that never reads the document asks for this (preference "DeliveryFreeDocument").
    bool freeDocument = false;
    // During a trace: the arcs converted ahead (none: each is converted as it is drawn), and the drawer's
    // own room for the segments of one arc.
    ArcLookahead* arcs = nullptr;
    std::vector<vkhost::PathSegment> arcSegments;
};

// What the import command answers to the host's "AI Go"; the host is always answered with 0 by the caller.
void RunImportCommand(vkhost::PluginRef self);

// The runner: imports the file and draws it; shows the message of the first failure. Returns the last status
// a host call gave.
vkhost::HostErr RunImport(ImportTarget& target, const char* path, double stepSize, bool nonInteractive);
// The same with the importer's panel settings.
vkhost::HostErr RunImport(ImportTarget& target, const char* path, double stepSize, bool nonInteractive,
                          const VKIMPORTSETTINGS& settings);

// The panel settings from the optional preferences beside "DeliveryStepSize": "DeliveryDialect" ("auto",
// "hpgl" or "gpgl"; any other word is "auto"), "DeliveryMediaWidth" and "DeliveryMediaHeight" (millimetres,
// used when both are finite and positive), "DeliveryInitialise" and "DeliveryPenLayers" (Boolean). Absent,
// each setting keeps the firmware's default. With pen layers the runner draws each pen's VIF layer into a
// group of its own in the import group, named "Pen N".
VKIMPORTSETTINGS ReadImportSettings();

// Trace callback: one VIF path becomes one host path in the target's group. 0, or 4 (no segment), 5 (a failed
// call) or 6 (an anchor on or beyond the canvas), after undoing every change of the command.
unsigned long DrawPath(void* target, void* path);

// Moves the group's children so that the centre of the group's bounds lies at the centre of the first view;
// 0 or 5.
int CentreImport(ImportTarget& target);

// Shows message 1 to 6 in the host's current language; other numbers show nothing.
void ShowImportMessage(int number);

// The style of every imported path.
vkhost::PathStyle ImportPathStyle();

}  // namespace vkplugin

#endif
