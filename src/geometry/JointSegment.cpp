// Cutting a segment of a document's Bezier component at a length measured in transformed space, and storing
// the two halves back in the component.
#include <vk/VkVi.h>

#include "foundation/Guard.h"
#include "geometry/PathOutline.h"
#include "model/CVkDataAccess.h"

// The caller's start and end points are the component's points index and index + 1 as the matrix shows them.
// They are divided where the first part is `length` long, all three points are mapped back through the
// inverse matrix, and the component receives start, middle and end at index, index + 1 and index + 2. A
// matrix that cannot be inverted is raised into the caller's context and changes nothing, also when the
// caller has no context to raise into. The store's own codes are not raised: a write the component refuses
// leaves it as it was.
extern "C" void VkViCreateJointSegment(void* component, int index, VKBEZIERPOINT* start, VKBEZIERPOINT* end,
                                       const VKVIFMATRIX* matrix, double length) {
    VKVIFMATRIX inverse{};
    const unsigned long code = VkViSetInvertMatrix(matrix, &inverse);
    if (code != 0) {
        vk::RaiseIfError(code);
        return;
    }
    VKBEZIERPOINT middle{};
    VkViDivideBezierByLength(start, end, length, &middle);
    for (VKBEZIERPOINT* p : {start, end, &middle}) vk::geom::MapPoint(inverse, *p);

    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    const long at = index;
    store.ReplaceBezierPoint(component, at, start);
    store.ReplaceBezierPoint(component, at + 1, end);
    store.SetBezierPoint(component, at + 1, &middle);
}
