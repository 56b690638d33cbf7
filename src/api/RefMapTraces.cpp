// Exported reference-map traces, which hand the arts of a table to a caller's callback.
#include <vk/VkGi.h>

#include "foundation/Guard.h"
#include "model/CVkRefMapTrace.h"

namespace {

// Runs the table traces on behalf of callers that supply a plain callback. Each function wraps the
// callback and its user data in a visitor on the stack, looks up the table in the registry and
// gives both to the matching trace, so the visitor lives only as long as the call. Guarded turns
// whatever is raised on the way into the returned code.
CVkRefMapRegistry& Registry() { return CVkRefMapRegistry::GetInstance(); }

// As CVkRefMapCallbackVisitor, also handing over the user-info text of the art's entry (null when it has none).
class InfoCallbackVisitor final : public CVkRefMapVisitor {
public:
    InfoCallbackVisitor(void* userData, VkTraceInfoProc proc) : userData_(userData), proc_(proc) {}
    void Visit(void* art, const CVkRefMapEntry& entry) override {
        // An error code from the callback is raised, which ends the trace and becomes the exported
        // function's result. The text is passed as the entry's own pointer.
        vk::RaiseIfError(proc_(userData_, art, entry.UserInfoText()));
    }

private:
    void* userData_;
    VkTraceInfoProc proc_;
};

}  // namespace

// The same trace as VkGiRefMapTableTrace, but with false in place of true and expand fixed at 0.
unsigned long VkGiRefMapTablePathTrace(short table, unsigned char filter, void* userData, VkTraceProc proc) {
    return vk::Guarded([&] {
        CVkRefMapCallbackVisitor visitor(userData, proc);
        RefMapTrace(Registry().TableOrRaise(table), filter, false, 0, visitor);
    });
}

unsigned long VkGiRefMapTableTrace(short table, unsigned char filter, void* userData, VkTraceProc proc,
                                   int expand) {
    return vk::Guarded([&] {
        CVkRefMapCallbackVisitor visitor(userData, proc);
        RefMapTrace(Registry().TableOrRaise(table), filter, true, expand, visitor);
    });
}

unsigned long VkGiRefMapTableTraceWithInfo(short table, unsigned char filter, void* userData, VkTraceInfoProc proc,
                                           int expand) {
    return vk::Guarded([&] {
        InfoCallbackVisitor visitor(userData, proc);
        RefMapTrace(Registry().TableOrRaise(table), filter, true, expand, visitor);
    });
}

unsigned long VkGiRefMapTableUniqTrace(short table, void* userData, VkTraceProc proc) {
    return vk::Guarded([&] {
        CVkRefMapCallbackVisitor visitor(userData, proc);
        RefMapUniqTrace(Registry().TableOrRaise(table), visitor);
    });
}

unsigned long VkGiRefMapTableMatchTrace(short table, const char* key, unsigned char filter, void* userData,
                                        VkTraceProc proc, int expand) {
    return vk::Guarded([&] {
        // The table is resolved before the key, so if both are bad the table's error is the one
        // reported.
        auto found = Registry().TableOrRaise(table);
        CVkRefMapCallbackVisitor visitor(userData, proc);
        RefMapMatchTrace(found, RefMapKeyOrRaise(key), filter, expand, visitor);
    });
}

unsigned long VkGiRefMapTableOrderTrace(short table, unsigned char filter, short& state, void* userData,
                                        VkTraceProc proc, int expand) {
    return vk::Guarded([&] {
        // TableAt instead of TableOrRaise, because `state` has to be set before the error is
        // raised.
        auto found = Registry().TableAt(table);
        if (!found) {
            state = 2;  // a caller looping until state 2 stops here as well
            vk::Raise(kRefMapModule, kRefMapNoSuchIndex);
            return;
        }
        CVkRefMapCallbackVisitor visitor(userData, proc);
        // `state` belongs to the caller, but the position comes from the single registry, so
        // interleaved order traces work with the same position.
        RefMapOrderTrace(found, filter, state, expand, visitor, Registry().orderPosition);
    });
}
