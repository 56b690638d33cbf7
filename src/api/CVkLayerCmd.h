// Command object of the layer family: creating, finding, naming and deleting the layers of the active
// document. Each operation validates in a fixed order inside its own exception context and returns 0 or the
// first code raised.
#ifndef VK_API_CVKLAYERCMD_H
#define VK_API_CVKLAYERCMD_H

class CVkLayerCmd {
public:
    CVkLayerCmd() = default;
    virtual ~CVkLayerCmd() = default;
    CVkLayerCmd(const CVkLayerCmd&) = delete;
    CVkLayerCmd& operator=(const CVkLayerCmd&) = delete;

    unsigned long CreateLayer(short position, void* reference, void** newLayer);
    unsigned long GetLayer(void** layer, short index);
    unsigned long DeleteLayer(void* layer);
    unsigned long GetLayerName(void* layer, char* name);
    unsigned long SetLayerName(void* layer, const char* name);
    unsigned long GetLayerFromName(void** layer, const char* name);
};

#endif
