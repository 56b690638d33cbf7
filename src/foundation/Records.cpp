// Layout checks of the exported records: sibling modules exchange them by block copy, so the field order and
// widths are part of the interface.
#include <vk/VkTypes.h>

#include <cstddef>
#include <type_traits>

// Stops the build when a record's layout differs from the byte offsets given here, so a moved or
// resized field is caught before a block copy can misread it. The checks add no code at run time.
static_assert(sizeof(VKPOINT) == 16 && offsetof(VKPOINT, x) == 0 && offsetof(VKPOINT, y) == 8);
static_assert(sizeof(VKRECT) == 32 && offsetof(VKRECT, top) == 0 && offsetof(VKRECT, left) == 8 &&
              offsetof(VKRECT, right) == 16 && offsetof(VKRECT, bottom) == 24);
static_assert(sizeof(VKVIFMATRIX) == 48 && offsetof(VKVIFMATRIX, a) == 0 && offsetof(VKVIFMATRIX, b) == 8 &&
              offsetof(VKVIFMATRIX, c) == 16 && offsetof(VKVIFMATRIX, d) == 24 &&
              offsetof(VKVIFMATRIX, tx) == 32 && offsetof(VKVIFMATRIX, ty) == 40);
static_assert(sizeof(VKBEZIERPOINT) == 56 && offsetof(VKBEZIERPOINT, anchor) == 0 &&
              offsetof(VKBEZIERPOINT, inHandle) == 16 && offsetof(VKBEZIERPOINT, outHandle) == 32 &&
              offsetof(VKBEZIERPOINT, extra) == 48);
static_assert(offsetof(VKARCPOINT, start) == 0 && offsetof(VKARCPOINT, end) == 16 &&
              offsetof(VKARCPOINT, center) == 32 && offsetof(VKARCPOINT, sweep) == 48 &&
              offsetof(VKARCPOINT, direction) == 56 && sizeof(short) == 2);
// The 48 bytes from p1 at 8 to p4 at 56 are the room of three 16-byte points, p1, p2 and p3.
static_assert(offsetof(VKCURVEPOINT, kind) == 0 && offsetof(VKCURVEPOINT, p1) == 8 &&
              offsetof(VKCURVEPOINT, p4) == 56 && offsetof(VKCURVEPOINT, direction) == 72);
// The offset follows the pointer width: 8 in a 64-bit build, 4 in a 32-bit one.
static_assert(offsetof(VKPATHENTRY, path) == 0 && offsetof(VKPATHENTRY, inside) == sizeof(void*));
// Copying an object byte by byte is defined just for trivially copyable types, so adding a
// std::string member, for example, must fail here.
static_assert(std::is_standard_layout_v<VKBEZIERPOINT> && std::is_trivially_copyable_v<VKBEZIERPOINT> &&
              std::is_trivially_copyable_v<VKARCPOINT> && std::is_trivially_copyable_v<VKCURVEPOINT>);
