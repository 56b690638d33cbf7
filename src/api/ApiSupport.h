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
#include <utility>

namespace vk {

// The frame of every exported document function: a guarded function that runs the store operation(s) in
// `body` (given the store) and raises every code they return.
template <class Body>
unsigned long Exported(Body&& body) {
    return Guarded([&] { body(*CVkDataAccess::GetInstance()); });
}

// Guarded and Exported, out of line: for the functions that answer their common case without the frame
// (reads that cannot raise there), so that the common case needs no stack frame either.
template <class Body>
[[gnu::noinline]] unsigned long GuardedOutOfLine(Body&& body) {
    return Guarded(std::forward<Body>(body));
}
template <class Body>
[[gnu::noinline]] unsigned long ExportedOutOfLine(Body&& body) {
    return Exported(std::forward<Body>(body));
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
