// Reading a VIF document back through the document API, art node by art node.
#include "VifSnapshot.h"

#include <vector>

namespace plotimport {

namespace {

// Art type codes of the document model.
constexpr short kTypeLayer = 0;
constexpr short kTypeGroup = 1;
constexpr short kTypeBezier = 2;
constexpr short kTypeCompound = 3;
constexpr short kTypePath = 4;
constexpr short kTypeArc = 5;
constexpr short kTypeSpline = 6;

// Names travel in caller buffers without a size; the document API copies them whole. Names an import writes
// are short; this leaves room for any a sibling module might set.
constexpr std::size_t kNameBuffer = 1 << 16;

// A failed call ends the read; the exception carries the code out of the nested walk.
struct ApiFailure {
    // Never zero, since Check throws only for a code other than 0.
    unsigned long code;
    // Each caller passes a string literal, so the pointer stays valid while the stack unwinds.
    const char* call;
};

void Check(unsigned long code, const char* call) {
    if (code != 0) throw ApiFailure{code, call};
}

// Turns the API's error codes into exceptions, so the walk can recurse without passing a status
// back. It keeps a reference to the API table, which must outlive it, and one scratch buffer
// shared by every name lookup, so a single Reader must not be used by two threads at once.
class Reader {
public:
    explicit Reader(const DocumentApi& api) : api_(api), name_(kNameBuffer, '\0') {}

    std::string Name(unsigned long (*get)(void*, char*), void* art, const char* call) {
        // Ends the old text first: a getter that succeeds without writing then yields an empty
        // name, not the one read before it.
        name_[0] = '\0';
        Check(get(art, name_.data()), call);
        return std::string(name_.data());
    }

    // An error from the colour call means no colour here, but once a colour is reported, a failing
    // name call ends the whole read.
    std::optional<VifColor> LayerColor(void* layer) {
        VKCOLOR color{};
        int has = 0;
        // A layer without a colour record answers with an error; it simply has no colour.
        if (api_.GetLayerColor(layer, &color, &has) != 0 || has == 0) return std::nullopt;
        VifColor c;
        c.kind = color.kind;
        for (int i = 0; i < 4; ++i) c.value[i] = color.value[i];
        c.name = Name(api_.GetLayerColorName, layer, "VkGiGetLayerColorName");
        return c;
    }

    // Unlike for a layer, an error here ends the read; only a zero `has` means that the slot is
    // empty. The name getter also takes the slot, so its signature doesn't fit Name and the buffer
    // is handled here.
    std::optional<VifColor> PathColor(short slot, void* path) {
        VKCOLOR color{};
        int has = 0;
        Check(api_.GetPathColor(slot, path, &color, &has), "VkGiGetPathColor");
        if (has == 0) return std::nullopt;
        VifColor c;
        c.kind = color.kind;
        for (int i = 0; i < 4; ++i) c.value[i] = color.value[i];
        name_[0] = '\0';
        Check(api_.GetPathColorName(slot, path, name_.data()), "VkGiGetPathColorName");
        c.name = name_.data();
        return c;
    }

    long Count(void* art) {
        long n = 0;
        Check(api_.GetPathSegmentCount(art, &n), "VkGiGetPathSegmentCount");
        // A negative count would become a huge size when the callers cast it for resize, so it is
        // treated as no records.
        return n < 0 ? 0 : n;
    }

    VifPath Path(void* art) {
        VifPath p;
        int closed = 0;
        Check(api_.GetPathClosed(art, &closed), "VkGiGetPathClosed");
        p.closed = closed != 0;
        Check(api_.GetPathClockWise(art, &p.clockwise), "VkGiGetPathClockWise");
        Check(api_.GetPathAttrFlag(art, &p.flags), "VkGiGetPathAttrFlag");
        // Slots count from 1 and the array from 0: slot 1 goes to color[0], slot 2 to color[1].
        p.color[0] = PathColor(1, art);
        p.color[1] = PathColor(2, art);
        Check(api_.GetArtBounds(art, &p.bounds), "VkGiGetArtBounds");
        for (void* c = FirstChild(art); c != nullptr; c = Sibling(c)) {
            short type = -1;
            Check(api_.GetArtType(c, &type), "VkGiGetArtType");
            VifComponent comp;
            // Asked before the type is looked at, so an error here ends the read even for a child
            // that would be skipped.
            const long n = Count(c);
            if (type == kTypeBezier) {
                comp.kind = VifComponent::Kind::kBezier;
                // Sized up front because the getter writes straight into each element. With n = 0
                // the loop makes no call, and the component is still added, without records.
                comp.bezier.resize(static_cast<std::size_t>(n));
                for (long i = 0; i < n; ++i)
                    Check(api_.GetBezierPoint(c, i, &comp.bezier[static_cast<std::size_t>(i)]),
                          "VkGiGetBezierPoint");
            } else if (type == kTypeArc) {
                comp.kind = VifComponent::Kind::kArc;
                comp.arcs.resize(static_cast<std::size_t>(n));
                for (long i = 0; i < n; ++i)
                    Check(api_.GetArcPoint(c, i, &comp.arcs[static_cast<std::size_t>(i)]), "VkGiGetArcPoint");
            } else if (type == kTypeSpline) {
                comp.kind = VifComponent::Kind::kSpline;
                comp.spline.resize(static_cast<std::size_t>(n));
                for (long i = 0; i < n; ++i)
                    Check(api_.GetPathSegment(c, i, &comp.spline[static_cast<std::size_t>(i)]),
                          "VkGiGetPathSegment");
            } else {
                // Children of other types are left out, so a component's index can differ from its
                // child's position.
                continue;
            }
            p.components.push_back(std::move(comp));
        }
        return p;
    }

    // Depth first, in child order, like the document's own path walk; groups and compound paths are
    // containers whose paths belong to the layer.
    void Collect(void* container, std::vector<VifPath>& out) {
        // A layer holding path A, a group of B and C, then path D gives A, B, C, D. The recursion
        // goes as deep as the containers nest.
        for (void* a = FirstChild(container); a != nullptr; a = Sibling(a)) {
            short type = -1;
            Check(api_.GetArtType(a, &type), "VkGiGetArtType");
            if (type == kTypePath)
                out.push_back(Path(a));
            else if (type == kTypeGroup || type == kTypeCompound || type == kTypeLayer)
                Collect(a, out);
        }
    }

    void* FirstChild(void* art) {
        void* child = nullptr;
        Check(api_.GetArtFirstChild(art, &child), "VkGiGetArtFirstChild");
        return child;
    }
    void* Sibling(void* art) {
        void* next = nullptr;
        Check(api_.GetArtSibling(art, &next), "VkGiGetArtSibling");
        return next;
    }

private:
    const DocumentApi& api_;
    std::vector<char> name_;
};

}  // namespace

// Layers are appended without clearing the snapshot, so pass an empty one.
unsigned long ReadActiveDocument(const DocumentApi& api, VifSnapshot& snapshot, std::string& failedCall) {
    try {
        Reader reader(api);
        Check(api.GetActiveDocumentIndex(&snapshot.documentIndex), "VkGiGetActiveDocumentIndex");
        short count = 0;
        Check(api.GetLayerCount(&count), "VkGiGetLayerCount");
        for (short i = 0; i < count; ++i) {
            void* layer = nullptr;
            Check(api.GetLayer(&layer, i), "VkGiGetLayer");
            VifLayer l;
            l.name = reader.Name(api.GetLayerName, layer, "VkGiGetLayerName");
            l.color = reader.LayerColor(layer);
            reader.Collect(layer, l.paths);
            // Reached only once the layer is complete: if the third layer fails, the snapshot
            // keeps the first two.
            snapshot.layers.push_back(std::move(l));
        }
        return 0;
    } catch (const ApiFailure& f) {
        failedCall = f.call;
        return f.code;
    }
}

}  // namespace plotimport
