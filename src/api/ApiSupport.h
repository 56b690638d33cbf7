// Shared pieces of the document API: the exported-function frame, the caller's strings, and node creation
// and placement for the create and copy functions.
#ifndef VK_API_APISUPPORT_H
#define VK_API_APISUPPORT_H

#include "foundation/Guard.h"
#include "model/CVkArt.h"
#include "model/CVkDataAccess.h"

#include <cstring>
#include <memory>
#include <string>

namespace vk {

// The frame of every exported document function: a guarded function that runs the store operation(s) in
// `body` (given the store) and raises every code they return.
template <class Body>
unsigned long Exported(Body&& body) {
    return Guarded([&] { body(*CVkDataAccess::GetInstance()); });
}

// The frame of an exported read whose store operation guards itself (raises nothing outside frames of its
// own), as the reads a drawing makes for every path do: the operation runs without the exported frame, and a
// code it returns is raised in one, as Exported would.
template <class Call>
unsigned long ExportedRead(Call&& call) {
    const unsigned long code = call(*CVkDataAccess::GetInstance());
    return code == 0 ? 0 : RaisedInFrame(code);
}

inline CVkArt* ArtOf(void* handle) { return static_cast<CVkArt*>(handle); }

// A caller's zero-terminated input string, copied; a null pointer reads as the empty string.
inline std::string InText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Copies `text` whole, with its terminating zero byte, into the caller's buffer.
inline void OutText(char* buffer, const std::string& text) { std::memcpy(buffer, text.c_str(), text.size() + 1); }

// Places a node made by a create or copy function, inside the caller's guarded context. Placement 0 or 3:
// first or last child of the active document's current layer (no reference allowed); 1 or 2: directly
// before or after the reference in the reference's parent; 4 or 5: first or last child of the reference;
// any other code: nowhere. Failed checks raise before anything is linked, so the caller's unique_ptr destroys
// the node. Afterwards the node belongs to its container, or to the store when no container took it.
void PlaceNewArt(std::unique_ptr<CVkArt> node, short placement, void* reference);

}  // namespace vk

#endif
