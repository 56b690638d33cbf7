// Command object of the art family: art creation, copy, placement, walks, bounds, matrices, tags, the
// colour operations of layers and paths, and access to attribute records. Each operation validates its
// handles and arguments in a fixed order inside its own exception context and returns 0 or the first code.
#ifndef VK_API_CVKARTCMD_H
#define VK_API_CVKARTCMD_H

#include <vk/VkGi.h>
#include <vk/VkTypes.h>

#include <cstdint>

class CVkArt;
struct CVkAttrRecord;

class CVkArtCmd {
public:
    CVkArtCmd() = default;
    virtual ~CVkArtCmd() = default;
    CVkArtCmd(const CVkArtCmd&) = delete;
    CVkArtCmd& operator=(const CVkArtCmd&) = delete;

    unsigned long CreateArt(short type, short placement, void* reference, void** newArt);
    unsigned long CopyArt(short type, short placement, void* reference, void* source, void** newArt);
    unsigned long DeleteArt(void** art);
    unsigned long GetArtType(void* art, short* type);
    unsigned long GetArtParent(void* art, void** parent);
    unsigned long GetArtFirstChild(void* art, void** child);
    unsigned long GetArtSibling(void* art, void** sibling);
    unsigned long GetArtPreSibling(void* art, void** sibling);
    unsigned long GetArtBounds(void* art, VKRECT* rect);
    unsigned long SetBoundingBox(void* art, const VKRECT* rect);
    unsigned long GetArtMatrix(void* art, VKVIFMATRIX* matrix);
    unsigned long SetArtMatrix(void* art, const VKVIFMATRIX* matrix);
    unsigned long GetArtTag(void* art, const char* key, char* value);
    unsigned long SetArtTag(void* art, const char* key, const char* value);
    unsigned long ConvertCompoundToGroup(void* group, void* compound);

    // Layer colours: the colour operations below after checking that the art is a layer (null (6,16), not a
    // layer (3,7)); the colour index 0 is ignored by a layer.
    unsigned long GetLayerColor(void* layer, VKCOLOR* color, int* hasColor);
    unsigned long SetLayerColor(void* layer, const VKCOLOR* color, const char* colorName);
    unsigned long GetLayerColorName(void* layer, char* colorName);

    // Colours: a path uses index 1 or 2 as its slot, a layer ignores it.
    unsigned long GetPathColor(short index, void* art, VKCOLOR* color, int* hasColor);
    unsigned long GetPathColorName(short index, void* art, char* name);
    unsigned long SetPathColor(short index, void* art, const VKCOLOR* color, const char* name);
    unsigned long SetPathColorName(short index, void* art, const char* name);

    // Attribute records of any art. Null art: (6,16).
    unsigned long GetAttrRecord(void* art, CVkAttrRecord** record);
    // Attaches `record` to the art, which takes ownership of it. The record is destroyed on failure.
    unsigned long AttachAttrRecord(void* art, CVkAttrRecord* record);

    // --- bounds accumulator of the bounds queries
    // Not valid, all four fields 0.
    void ResetBounds();
    // The first merged rectangle is copied; later ones widen it (larger top and right, smaller left, bottom).
    void MergeBounds(const VKRECT& rect);
    // Trace callback with a CVkArtCmd as user data: reads the art's attribute flags and merges the art's
    // bounds (as GetArtBounds gives them) when the art is selected: with selectAll not 0 when flag 0x02 is
    // set, with selectAll 0 when 0x02 is set and 0x10 is clear. Returns the code of a failed read, else 0.
    static unsigned long SelectionCallback(void* artCmd, void* art);

    std::int32_t boundsValid = 0;
    VKRECT bounds{0, 0, 0, 0};
    std::int32_t selectAll = 1;
};

#endif
