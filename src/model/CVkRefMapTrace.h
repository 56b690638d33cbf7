// Traces over reference-map tables: the entries of a table's current order that pass a filter, their arts from
// the most recently added one, groups and compound paths optionally expanded into the paths they hold, and the
// order trace that advances one entry per call.
//
// Every function here raises its failures and the visitor's codes, so it runs inside a guarded function. Art is
// examined only through the document store's operations, whose codes are raised as they come.
#ifndef VK_MODEL_CVKREFMAPTRACE_H
#define VK_MODEL_CVKREFMAPTRACE_H

#include "model/CVkRefMap.h"

#include <memory>
#include <string>

// Receives each art a trace reports, with the entry it is registered under. Raising ends the trace with the code.
class CVkRefMapVisitor {
public:
    virtual void Visit(void* art, const CVkRefMapEntry& entry) = 0;

protected:
    ~CVkRefMapVisitor() = default;
};

// A trace callback (user data, art) as a visitor: every result is raised, so any value but 0 ends the trace with
// that value.
class CVkRefMapCallbackVisitor final : public CVkRefMapVisitor {
public:
    using Proc = unsigned long (*)(void* userData, void* art);
    CVkRefMapCallbackVisitor(void* userData, Proc proc) : userData_(userData), proc_(proc) {}
    void Visit(void* art, const CVkRefMapEntry& entry) override;

private:
    void* userData_;
    Proc proc_;
};

// An entry passes a filter of 0, or a filter sharing a bit with its info.
inline bool RefMapFilterPasses(unsigned char filter, unsigned char info) {
    return filter == 0 || (filter & info) != 0;
}

// Reports `art`, or with `expand` set and `art` a group or compound path, every path of its subtree in pre-order
// (paths are not descended into; groups and compounds are never reported themselves).
void RefMapReportArt(void* art, int expand, const CVkRefMapEntry& entry, CVkRefMapVisitor& visitor);

// Every entry of the current order that passes `filter`, every art of it. With `askType` the art's type is asked
// before it is reported (and expansion applies); without it arts go to the visitor exactly as registered.
// The order is the one the trace starts with: a callback that rearranges the table affects the next trace.
void RefMapTrace(const std::shared_ptr<CVkRefMapTable>& table, unsigned char filter, bool askType, int expand,
                 CVkRefMapVisitor& visitor);

// Every entry of the current order, no filter, only its most recently added art.
void RefMapUniqTrace(const std::shared_ptr<CVkRefMapTable>& table, CVkRefMapVisitor& visitor);

// Only the entry of `key`, which must share a bit with `filter` (so a filter of 0 never matches): (5, 16)
// otherwise. An absent key reports nothing.
void RefMapMatchTrace(const std::shared_ptr<CVkRefMapTable>& table, const std::string& key, unsigned char filter,
                      int expand, CVkRefMapVisitor& visitor);

// One entry per call, from `saved` (state not 0) or from the front (state 0). A skipped entry raises (6, 16)
// with the position advanced; after a reported entry the position advances too; `state` becomes 2 at the end of
// the order and 1 before it. A visitor's code leaves position and state alone. A position that names no entry
// of this table (an empty table, a call after the end, a position saved on another table or whose entry the
// order no longer holds) raises (6, 6) and sets `state` to 2, so a caller looping until 2 stops.
void RefMapOrderTrace(const std::shared_ptr<CVkRefMapTable>& table, unsigned char filter, short& state, int expand,
                      CVkRefMapVisitor& visitor, CVkRefMapOrderPosition& saved);

#endif
