// The art queries that read reference-map tables: the merged bounds of the arts a table selects by their flags
// or under one key, and the register-mark check. Their store operations run the tables' traces with a callback
// of their own; the exported functions call the store operations like every other art function.
#include <vk/VkGi.h>

#include "api/CVkArtCmd.h"
#include "foundation/Guard.h"
#include "model/CVkArt.h"
#include "model/CVkDataAccess.h"
#include "model/CVkRefMapTrace.h"

namespace {

constexpr unsigned char kSelectedFlag = 0x02;  // the attribute bit that selects art, and the register-mark filter
constexpr unsigned char kLayerModule = 3;
constexpr unsigned short kNoLayer = 6;

CVkRefMapRegistry& Registry() { return CVkRefMapRegistry::GetInstance(); }

// The bounds queries need a document with at least one layer: (3, 6) otherwise, also without active document.
void RequireLayer(CVkDataAccess& store) {
    short layers = 0;
    vk::RaiseIfError(store.GetLayerCount(&layers));
    if (layers < 1) vk::Raise(kLayerModule, kNoLayer);
}

// A register mark is an open path of exactly three segments without a first colour, directly inside a group.
// The first reported path that is not one ends the check with all bits set.
class RegisterMarkCheck final : public CVkRefMapVisitor {
public:
    explicit RegisterMarkCheck(CVkDataAccess& store) : store_(store) {}

    void Visit(void* path, const CVkRefMapEntry&) override {
        int closed = 0;
        vk::RaiseIfError(store_.GetPathClosed(path, &closed));
        if (closed != 0) Fail();
        void* parent = nullptr;
        vk::RaiseIfError(store_.GetArtParent(path, &parent));
        if (parent == nullptr) Fail();
        short parentType = 0;
        vk::RaiseIfError(store_.GetArtType(parent, &parentType));
        if (parentType != kVkArtGroup) Fail();
        VKCOLOR color{};
        int hasColor = 0;
        vk::RaiseIfError(store_.GetPathColor(1, path, &color, &hasColor));
        if (hasColor != 0) Fail();
        long segments = 0;
        vk::RaiseIfError(store_.GetPathSegmentCount(path, &segments));
        if (segments != 3) Fail();
    }

private:
    static void Fail() { Exception(-1); }
    CVkDataAccess& store_;
};

}  // namespace

unsigned long CVkDataAccess::GetArtsBoundsByFlag(VKRECT* rect, unsigned char mask, int all) {
    return vk::Guarded([&] {
        RequireLayer(*this);
        CVkArtCmd cmd;
        cmd.ResetBounds();
        cmd.selectAll = all;
        CVkRefMapCallbackVisitor select(&cmd, CVkArtCmd::SelectionCallback);
        RefMapTrace(Registry().TableOrRaise(Registry().currentIndex), mask, true, 0, select);
        *rect = cmd.bounds;
    });
}

unsigned long CVkDataAccess::GetArtsBoundsByKey(VKRECT* rect, const char* key) {
    return vk::Guarded([&] {
        RequireLayer(*this);
        CVkArtCmd cmd;
        cmd.ResetBounds();
        cmd.selectAll = 1;
        CVkRefMapCallbackVisitor select(&cmd, CVkArtCmd::SelectionCallback);
        auto table = Registry().TableOrRaise(Registry().currentIndex);
        RefMapMatchTrace(table, RefMapKeyOrRaise(key), kSelectedFlag, 1, select);
        *rect = cmd.bounds;
    });
}

unsigned long CVkDataAccess::CheckTombo(short table) {
    return vk::Guarded([&] {
        RegisterMarkCheck check(*this);
        RefMapTrace(Registry().TableOrRaise(table), kSelectedFlag, true, 1, check);
    });
}

unsigned long VkGiGetArtsBoundsByFlag(VKRECT* rect, unsigned char mask, int all) {
    return vk::Guarded([&] { vk::RaiseIfError(CVkDataAccess::GetInstance()->GetArtsBoundsByFlag(rect, mask, all)); });
}

unsigned long VkGiGetArtsBoundsByKey(VKRECT* rect, const char* key) {
    return vk::Guarded([&] { vk::RaiseIfError(CVkDataAccess::GetInstance()->GetArtsBoundsByKey(rect, key)); });
}

unsigned long VkGiCheckTombo(short table) {
    return vk::Guarded([&] { vk::RaiseIfError(CVkDataAccess::GetInstance()->CheckTombo(table)); });
}
