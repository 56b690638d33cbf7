// Fuzz target: a short sequence of document API calls. Each call is a selector byte and its decoded
// arguments. Art handles come only from the sequence's own results, as the API's callers must: a table of
// handles is filled by every call that returns art, and rebuilt from the active document's tree after every
// call that may destroy nodes, so that no stale handle is ever passed. The reference-map tables, which hold
// art without owning it, are emptied at the same moments.
#include "FuzzInput.h"
#include "Targets.h"

#include <vk/Vk.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vkfuzz {
namespace {

// Turns a byte string into at most this many calls on the document library, looking for crashes
// and for the few broken promises that Check tests. Run clears the global reference maps, lets
// Step decode and make one call after another, and deletes the tables and documents at the end,
// because that state belongs to the library and would otherwise leak into the next input. Step
// draws art through Art, stores returned art through Keep, and calls AfterDestruction where nodes
// may have gone. Most return codes are ignored, since a refused call is a valid outcome.
constexpr int kMaxCalls = 64;
// A full table holds exactly this many handles. Keep relies on that when it picks the slot to
// overwrite with a remainder by this number.
constexpr std::size_t kMaxHandles = 64;
constexpr std::size_t kMaxStringLength = 12;
// Every output string of the API is copied whole; the sequence's own strings are short, so this is enough.
constexpr std::size_t kTextBuffer = 4096;
// Indices are drawn as a byte modulo 12, minus 1, which gives -1 to 10: byte 0 gives -1 and byte
// 11 gives 10. Both a negative index and one past the end of a short path are thus tried.
constexpr int kMaxBezierIndex = 12;

class ApiSequence {
public:
    explicit ApiSequence(FuzzInput& in) : in_(in) {}

    void Run() {
        // The table indices are global to the library, so each sequence must start from the same
        // values for an input to replay the same way.
        ResetRefMaps();
        // The remainder leaves selectors 0 to 39. Step has cases for 0 to 34, so 35 to 39 all
        // reach its default branch and the geometry calls there get five times the weight of a
        // single case.
        for (int call = 0; call < kMaxCalls && !in_.Empty(); ++call) Step(in_.Byte() % 40);
        // The tables go before the documents because they refer to art that they do not own.
        VkGiDeleteRefMapTable();
        VkGiDeleteAllDocuments();
    }

private:
    // Any handle of the table or null.
    void* Art() {
        // The byte is read even when the table is empty, so the bytes after it are decoded alike
        // in both cases. With three handles, 10 picks entry 1 (10 % 3), while 16 gives null
        // because it is a multiple of 8.
        const unsigned pick = in_.Byte();
        if (handles_.empty() || pick % 8 == 0) return nullptr;
        return handles_[pick % handles_.size()];
    }

    void Keep(void* art) {
        // Duplicates are dropped so that art returned again and again, such as a parent, does not
        // crowd the others out of the table.
        if (art == nullptr || std::find(handles_.begin(), handles_.end(), art) != handles_.end()) return;
        if (handles_.size() < kMaxHandles) handles_.push_back(art);
        else handles_[in_.Byte() % kMaxHandles] = art;
    }

    // Mixes a few keys that recur (so that look-ups find them) with arbitrary bytes.
    std::string Text() {
        static const char* const kWords[] = {"", "Black", "SVPlotFileLayer", "key", "tile1", "None"};
        const std::uint8_t tag = in_.Byte();
        // An even tag picks a fixed word: 4 gives index 2, "SVPlotFileLayer". An odd tag reads a
        // length of 0 to 12 and then that many bytes.
        if (tag % 2 == 0) return kWords[(tag / 2) % (sizeof kWords / sizeof kWords[0])];
        std::string s;
        const std::size_t n = in_.Byte() % (kMaxStringLength + 1);
        for (std::size_t i = 0; i < n; ++i) {
            const char c = static_cast<char>(in_.Byte());
            // The strings are passed on as C strings, so a zero byte would cut them short. It is
            // skipped instead, and the result may be shorter than n.
            if (c != '\0') s.push_back(c);
        }
        return s;
    }

    // The remainder keeps the sign, so the result runs from -11 to 11: byte 0xFF is -1 and byte
    // 0x80 is -128, which gives -8. This reaches negative positions and indices as well as ones
    // beyond the last entry.
    short SmallShort() { return static_cast<short>(static_cast<std::int8_t>(in_.Byte()) % 12); }

    VKBEZIERPOINT Bezier() {
        VKBEZIERPOINT p{};
        // A braced list is evaluated from left to right, so x is read before y on every compiler.
        // Function arguments have no such fixed order.
        p.anchor = {in_.Real(), in_.Real()};
        // About half of the flag values put the handle on the anchor, the form a straight side
        // has. Independent random numbers would hardly ever make the two equal.
        p.inHandle = (in_.Byte() & 1) ? p.anchor : VKPOINT{in_.Real(), in_.Real()};
        p.outHandle = (in_.Byte() & 1) ? p.anchor : VKPOINT{in_.Real(), in_.Real()};
        return p;
    }

    VKCOLOR Color() {
        VKCOLOR c;
        c.name = Text();
        // Gives kinds from -1 to 4.
        c.kind = static_cast<short>(in_.Byte() % 6) - 1;
        for (unsigned char& v : c.value) v = in_.Byte();
        return c;
    }

    // The four numbers are not sorted, so a rectangle may well be inverted or empty.
    VKRECT Rect() { return {in_.Real(), in_.Real(), in_.Real(), in_.Real()}; }

    // Every node of the active document's tree, layers first, in depth-first order.
    void RebuildHandles() {
        // Clearing first means that a failed layer count, as when no document is active, leaves an
        // empty table rather than stale handles.
        handles_.clear();
        short layers = 0;
        if (VkGiGetLayerCount(&layers) != 0) return;
        for (short i = 0; i < layers && handles_.size() < kMaxHandles; ++i) {
            void* layer = nullptr;
            if (VkGiGetLayer(&layer, i) == 0) Collect(layer, 0);
        }
    }

    void Collect(void* art, int depth) {
        // The depth limit bounds the recursion even if the tree were damaged. A node is stored
        // before its children, so when the table fills up, the nodes met first are the ones kept.
        if (art == nullptr || handles_.size() >= kMaxHandles || depth > 32) return;
        handles_.push_back(art);
        void* child = nullptr;
        if (VkGiGetArtFirstChild(art, &child) != 0) return;
        // Collect returns at once when the table is full, but this loop would still go on along
        // the siblings. The limit of 256 ends it even if the chain led back to itself.
        for (int n = 0; child != nullptr && n < 256; ++n) {
            Collect(child, depth + 1);
            if (VkGiGetArtSibling(child, &child) != 0) break;
        }
    }

    // Nodes may have been destroyed: only the tree is known to be alive, and the tables may point anywhere.
    void AfterDestruction() {
        // Detached nodes that earlier calls left in the table drop out here too, since only what
        // hangs in the active document's tree is collected.
        RebuildHandles();
        ResetRefMaps();
    }

    static void ResetRefMaps() {
        VkGiDeleteRefMapTable();
        // These are the same eight setters that case 30 of Step calls; one added there must be
        // added here as well, or its index would survive the reset. The braced list works only
        // because all of them have the same function type.
        for (auto set : {VkGiSetRefMapIndex, VkGiSetRefMapLayerIndex, VkGiSetRefMapColorIndex, VkGiSetRefMapTileIndex,
                         VkGiSetRefMapRouterOffsetSIndex, VkGiSetRefMapRouterOffsetEIndex,
                         VkGiSetRefMapRouterPlotIndex, VkGiSetRefMapPlotConditionIndex})
            set(-1);
    }

    // Reference maps may hold null art (the caller registered it); any other reported art must be readable.
    static unsigned long CountArt(void* userData, void* art) {
        short type = -1;
        // The null test comes first, so the type is asked only of real art. Null entries can come
        // from case 26, which registers whatever Art returns.
        Check(art == nullptr || VkGiGetArtType(art, &type) == 0, "a walk reported art whose type cannot be read");
        // The walks pass userData through untouched, so each caller must hand over the address of
        // a long.
        ++*static_cast<long*>(userData);
        return 0;
    }

    static unsigned long CountArtWithInfo(void* userData, void* art, const char*) { return CountArt(userData, art); }

    void Step(unsigned selector) {
        char text[kTextBuffer];
        char text2[kTextBuffer];
        void* out = nullptr;
        switch (selector) {
            case 0: {
                short index = -1;
                // The second byte is read only if the first value is not 0, and the argument is 0
                // or 1 either way. The handle table is rebuilt from the active document, but the
                // reference maps are not reset here.
                if (VkGiCreateDocument(SmallShort() == 0 ? 0 : static_cast<short>(in_.Byte() % 2), &index) == 0)
                    RebuildHandles();
                break;
            }
            case 1:
                VkGiSetActiveDocument(SmallShort());
                AfterDestruction();  // the table follows the active document
                break;
            case 2:
                VkGiDeleteActiveDocument();
                AfterDestruction();
                break;
            case 3: {
                const short position = SmallShort();
                // A failed creation is treated like a deletion: the reference art may be gone, so
                // the table is rebuilt instead of being trusted.
                if (VkGiCreateLayer(position, Art(), &out) == 0) Keep(out);
                else AfterDestruction();
                break;
            }
            case 4:
                VkGiDeleteLayer(Art());
                AfterDestruction();
                break;
            case 5: {
                void* layer = Art();
                const std::string name = Text();
                VkGiSetLayerName(layer, name.c_str());
                // The getter runs whether or not the setter succeeded, so reading is also tried on
                // null and on art that is not a layer.
                VkGiGetLayerName(layer, text);
                if (VkGiGetLayerFromName(&out, name.c_str()) == 0) Keep(out);
                break;
            }
            case 6: {
                void* layer = Art();
                const VKCOLOR c = Color();
                const std::string name = Text();
                VkGiSetLayerColor(layer, &c, name.c_str());
                VKCOLOR got;
                int has = 0;
                VkGiGetLayerColor(layer, &got, &has);
                VkGiGetLayerColorName(layer, text);
                break;
            }
            case 7: {
                const short type = static_cast<short>(in_.Byte() % 8);
                const short placement = static_cast<short>(in_.Byte() % 10);
                if (VkGiCreateArt(type, placement, Art(), &out) == 0) Keep(out);
                else AfterDestruction();
                break;
            }
            case 8: {
                const short type = static_cast<short>(in_.Byte() % 6);
                const short placement = static_cast<short>(in_.Byte() % 10);
                // The first handle is fetched into a local because two reads of the input within
                // one argument list would have no fixed order, and the same input could then make
                // different calls on another compiler. Other cases use locals for the same reason.
                void* reference = Art();
                if (VkGiCopyArt(type, placement, reference, Art(), &out) == 0) Keep(out);
                else AfterDestruction();
                break;
            }
            case 9: {
                // The node stays alive (detached) with its children; the handle stays in the table.
                void* art = Art();
                // The call gets the address of a local copy, so whatever it writes there leaves
                // the table entry as it was.
                VkGiDeleteArt(&art);
                break;
            }
            case 10: {
                void* art = Art();
                short type;
                VkGiGetArtType(art, &type);
                // Each getter may report null as the neighbour, which Keep ignores. Following the
                // links this way brings nodes into the table that no creating call had returned.
                if (VkGiGetArtParent(art, &out) == 0) Keep(out);
                if (VkGiGetArtFirstChild(art, &out) == 0) Keep(out);
                if (VkGiGetArtSibling(art, &out) == 0) Keep(out);
                if (VkGiGetArtPreSibling(art, &out) == 0) Keep(out);
                break;
            }
            case 11: {
                void* art = Art();
                VKRECT r = Rect();
                if (in_.Byte() & 1) VkGiSetBoundingBox(art, &r);
                VkGiGetArtBounds(art, &r);
                VKVIFMATRIX m{in_.Real(), in_.Real(), in_.Real(), in_.Real(), in_.Real(), in_.Real()};
                if (in_.Byte() & 1) VkGiSetArtMatrix(art, &m);
                VkGiGetArtMatrix(art, &m);
                break;
            }
            case 12: {
                void* art = Art();
                std::string key = Text(), value = Text();
                if (in_.Byte() & 1) VkGiSetArtTag(art, key.data(), value.data());
                VkGiGetArtTag(art, key.c_str(), text);
                break;
            }
            case 13: {
                void* art = Art();
                // Shifts the byte to the range -128 to 127, so that negative values are passed as
                // well.
                VkGiSetSelect(art, static_cast<int>(in_.Byte()) - 128);
                int select;
                VkGiGetSelect(art, &select);
                break;
            }
            case 14: {
                void* group = Art();
                VkGiConvertCompoundToGroup(group, Art());
                // Done whatever the result, since even a refused conversion is assumed to have
                // changed the tree.
                AfterDestruction();
                break;
            }
            case 15: {
                VKRECT r;
                const unsigned char mask = in_.Byte();
                const int all = in_.Byte() & 1;
                VkGiGetArtsBoundsByFlag(&r, mask, all);
                const std::string key = Text();
                VkGiGetArtsBoundsByKey(&r, key.c_str());
                break;
            }
            case 16: {
                void* art = Art();
                long count = -1;
                VkGiGetPathSegmentCount(art, &count);
                const long index = static_cast<long>(in_.Byte() % kMaxBezierIndex) - 1;
                // The record is as large as the largest kind of point.
                union {
                    VKBEZIERPOINT bezier;
                    VKARCPOINT arc;
                    unsigned char bytes[256];
                } record;
                // All three readers get the same art and index, so at least some of them meet a
                // kind of art they are not meant for and have to refuse it.
                VkGiGetPathSegment(art, index, &record);
                VkGiGetBezierPoint(art, index, &record.bezier);
                VkGiGetArcPoint(art, index, &record.arc);
                break;
            }
            case 17: {
                void* art = Art();
                // The point and the index are read before the operation is chosen, so changing
                // that one byte tries another operation on the same data.
                VKBEZIERPOINT p = Bezier();
                const long index = static_cast<long>(in_.Byte() % kMaxBezierIndex) - 1;
                switch (in_.Byte() % 6) {
                    case 0: VkGiSetBezierPoint(art, &p); break;
                    case 1: VkGiSetBezierPoint(art, index, &p); break;
                    case 2: VkGiReplaceBezierPoint(art, index, &p); break;
                    case 3: VkGiReverseBezierPoint(art); break;
                    case 4: VkGiSortBezierPoint(art, index, in_.Byte() & 1); break;
                    default: VkGiSetBezierStartInPoint(art, p.anchor); break;
                }
                break;
            }
            case 18: {
                void* art = Art();
                int v;
                if (in_.Byte() & 1) VkGiSetPathClosed(art, in_.Byte() & 1);
                VkGiGetPathClosed(art, &v);
                if (in_.Byte() & 1) VkGiSetPathClockWise(art, in_.Byte() & 1);
                VkGiGetPathClockWise(art, &v);
                break;
            }
            case 19: {
                const short index = static_cast<short>(in_.Byte() % 4);
                void* art = Art();
                const VKCOLOR c = Color();
                const std::string name = Text();
                if (in_.Byte() & 1) VkGiSetPathColor(index, art, &c, name.c_str());
                else VkGiSetPathColorName(index, art, name.c_str());
                VKCOLOR got;
                int has = 0;
                VkGiGetPathColor(index, art, &got, &has);
                VkGiGetPathColorName(index, art, text);
                break;
            }
            case 20: {
                void* art = Art();
                unsigned char flags;
                VkGiSetPathAttrFlag(art, in_.Byte());
                VkGiGetPathAttrFlag(art, &flags);
                VkGiSetPathProp(art, static_cast<short>(in_.U16()));
                short segment;
                VkGiSetPathStartSegment(art, SmallShort());
                VkGiGetPathStartSegment(art, &segment);
                long id = 0;
                // The step through a signed 32-bit value keeps the sign where long has 64 bits:
                // 0xFFFFFFFF becomes -1 and not 4294967295.
                VkGiSetPathPatternID(art, static_cast<long>(static_cast<std::int32_t>(in_.U32())));
                VkGiGetPathPatternID(art, id);
                const std::string info = Text();
                int value = 0;
                if (in_.Byte() & 1) VkGiSetPathPlotInfo(art, static_cast<int>(in_.U32()), info.c_str());
                VkGiGetPathPlotInfo(art, value, text);
                break;
            }
            case 21: {
                void* source = Art();
                const short placement = static_cast<short>(in_.Byte() % 10);
                if (VkGiCopyPath(source, placement, Art(), &out) == 0) Keep(out);
                else AfterDestruction();
                break;
            }
            case 22: {
                long seen = 0;
                void* root = Art();
                // The root may be null or any kind of art, and each node the walk reports is
                // checked in CountArt.
                VkGiTracePath(root, in_.Byte(), &seen, CountArt);
                break;
            }
            case 23: {
                VKRECT r = Rect();
                if (in_.Byte() & 1) VkGiSetDocBoundingBox(&r);
                VkGiGetDocBoundBox(&r);
                short count = 0, index = -1;
                VkGiGetLayerCount(&count);
                VkGiGetActiveDocumentIndex(&index);
                if (VkGiGetLayer(&out, SmallShort()) == 0) Keep(out);
                break;
            }
            case 24: {
                short index = -1;
                VkGiCreateRefMapTable(&index);
                break;
            }
            case 25:
                VkGiDeleteSpecificRefMapTable(SmallShort());
                break;
            case 26: {
                const short table = SmallShort();
                const std::string key = Text();
                const unsigned char info = in_.Byte();
                // The art may be null, and a handle stored here stays in the map until the next
                // reset. That is why AfterDestruction has to empty the maps along with rebuilding
                // the handles.
                VkGiAddRefMapData(table, key.c_str(), info, Art());
                break;
            }
            case 27: {
                const short table = SmallShort();
                const std::string key = Text();
                unsigned char info = 0;
                VkGiFindRefMapInfo(table, key.c_str(), &info);
                VkGiSetRefMapInfo(table, key.c_str(), in_.Byte());
                VkGiGetRefMapArtCount(table);
                break;
            }
            case 28: {
                const short table = SmallShort();
                const std::string key = Text();
                std::string data = Text();
                const short kind = static_cast<short>(in_.Byte() % 3);
                if (in_.Byte() & 1) VkGiSetRefMapUserInfo(table, key.c_str(), kind, data.data());
                else VkGiSetAllRefMapUserInfo(table, kind, data.data());
                // The value received is never followed as a pointer, so it does not matter here
                // what it refers to.
                long address = 0;
                VkGiGetRefMapUserInfo(table, key.c_str(), &address);
                break;
            }
            case 29: {
                const short table = SmallShort();
                const unsigned char filter = in_.Byte();
                const int expand = in_.Byte() & 1;
                long seen = 0;
                // Table, filter and expand are read for all six walks, including those that leave
                // some of them unused, so that the choice of walk does not shift the bytes before
                // it.
                switch (in_.Byte() % 6) {
                    case 0: VkGiRefMapTablePathTrace(table, filter, &seen, CountArt); break;
                    case 1: VkGiRefMapTableTrace(table, filter, &seen, CountArt, expand); break;
                    case 2: VkGiRefMapTableTraceWithInfo(table, filter, &seen, CountArtWithInfo, expand); break;
                    case 3: VkGiRefMapTableUniqTrace(table, &seen, CountArt); break;
                    case 4: {
                        const std::string key = Text();
                        VkGiRefMapTableMatchTrace(table, key.c_str(), filter, &seen, CountArt, expand);
                        break;
                    }
                    default: {
                        short state = SmallShort();
                        VkGiRefMapTableOrderTrace(table, filter, state, &seen, CountArt, expand);
                        break;
                    }
                }
                break;
            }
            case 30: {
                switch (in_.Byte() % 8) {
                    case 0: VkGiSetRefMapIndex(SmallShort()); break;
                    case 1: VkGiSetRefMapLayerIndex(SmallShort()); break;
                    case 2: VkGiSetRefMapColorIndex(SmallShort()); break;
                    case 3: VkGiSetRefMapTileIndex(SmallShort()); break;
                    case 4: VkGiSetRefMapRouterOffsetSIndex(SmallShort()); break;
                    case 5: VkGiSetRefMapRouterOffsetEIndex(SmallShort()); break;
                    case 6: VkGiSetRefMapRouterPlotIndex(SmallShort()); break;
                    default: VkGiSetRefMapPlotConditionIndex(SmallShort()); break;
                }
                VkGiGetRefMapRouterPlotIndex();
                VkGiGetRefMapPlotConditionIndex();
                break;
            }
            case 31: {
                const short table = SmallShort();
                switch (in_.Byte() % 5) {
                    case 0: VkGiInitializeCutOrder(); break;
                    case 1: VkGiReverseRefMapCurOrder(table); break;
                    case 2: {
                        const std::string key = Text();
                        // The signed byte gives orders from -128 to 127, while the tile orders
                        // below run from -1 to 6.
                        VkGiChangeCutOrder(table, key.c_str(), static_cast<int>(static_cast<std::int8_t>(in_.Byte())));
                        break;
                    }
                    case 3: {
                        const std::string prefix = Text();
                        VkGiRegistTileCutOrder(prefix.c_str(), static_cast<int>(in_.Byte() % 8) - 1);
                        break;
                    }
                    default:
                        VkGiGetInfoAtCutOrder(table, SmallShort(), text, text2);
                        break;
                }
                break;
            }
            case 32:
                VkGiCheckTombo(SmallShort());
                break;
            case 33: {
                short major, minor, revision;
                VkGiGetLibVersion(&major, &minor, &revision);
                const short useMajor = SmallShort();
                VkGiSetUseLibVersion(useMajor, SmallShort());
                break;
            }
            case 34:
                VkGiDeleteAllDocuments();
                // With no document left the table ends up empty, so Art returns null until a later
                // call supplies new handles.
                AfterDestruction();
                break;
            default: {
                // Geometry that reads and edits components of the document.
                void* art = Art();
                const int orientation = VkViJudgePathClockwise(art);
                // The answer must be 0, 1 or 2 for whatever Art returns, including null, layers
                // and groups.
                Check(orientation >= 0 && orientation <= 2, "VkViJudgePathClockwise left its three answers");
                VKVIFMATRIX m;
                VkViSetMatrixIdentity(&m);
                short start = -1;
                // The matrix is the identity, so only the art and the mode, 0 to 6, vary between
                // calls.
                VkViOptimizeStartSegment(art, &m, static_cast<short>(in_.Byte() % 7), &start);
                break;
            }
        }
    }

    FuzzInput& in_;
    std::vector<void*> handles_;
};

}  // namespace

int RunApiSequence(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The sequence keeps a reference to in, which must therefore outlive it. The temporary ends
    // with this statement, before in does.
    ApiSequence(in).Run();
    return 0;
}

}  // namespace vkfuzz
