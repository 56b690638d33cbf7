// The base of every art node of a VIF document: type codes, child-list positions, the fields every node has
// (parent, stored bounds, matrix, tags, attribute record) and the virtual operations through which every tree
// walk and every insertion goes.
#ifndef VK_MODEL_CVKART_H
#define VK_MODEL_CVKART_H

#include "model/CVkRecordPool.h"

#include <vk/VkTypes.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

// Art type codes, the art type numbers of the whole document API.
enum VkArtType : short {
    kVkArtLayer = 0,
    kVkArtGroup = 1,
    kVkArtBezier = 2,
    kVkArtCompound = 3,
    kVkArtPath = 4,
    kVkArtArc = 5,
    kVkArtSpline = 6,
    kVkArtAbstract = 7,  // CVkArt and CVkPathComponent themselves; no real node answers it
};

// Placement codes of the child-list operations.
enum VkChildPlacement : short {
    kVkChildFirst = 0,   // before the first child / the first child
    kVkChildLast = 1,    // after the last child / the last child
    kVkChildAfter = 2,   // directly after the child at a position / the child after it
    kVkChildBefore = 3,  // directly before the child at a position / the child before it
};

class CVkArt;
// The entries come from a pool of their size (see CVkRecordPool.h): every node of a drawing is one.
using CVkChildEntries = std::list<CVkArt*, vk::PoolAllocator<CVkArt*>>;

// A place in a container's child list. It stays valid while its child is listed, whatever is inserted or
// removed elsewhere. The end position holds no child; a default ChildPos is the end position of a node that
// has no children (a path component).
struct ChildPos {
    CVkChildEntries* list = nullptr;
    CVkChildEntries::iterator entry{};

    bool IsEnd() const { return list == nullptr || entry == list->end(); }
    CVkArt* Child() const { return IsEnd() ? nullptr : *entry; }
};

// The plot-info part of an attribute record, created by the first write of a pattern id or of plot info.
struct CVkAttrExt {
    std::int32_t patternId = -1;
    std::int32_t plotValue = 0;
    std::string plotText;
};

// The optional attribute record of a node. attrWord: bits 0..7 attribute flags, bits 0..15 property bits,
// bits 16..31 the start segment (a signed 16-bit segment index).
struct CVkAttrRecord {
    std::uint32_t attrWord = 0;
    std::unique_ptr<CVkAttrExt> ext;

    // From a pool of records of this size: every imported path has one.
    static void* operator new(std::size_t size) {
        if (size != sizeof(CVkAttrRecord)) return ::operator new(size);
        return vk::RecordPool<sizeof(CVkAttrRecord), alignof(CVkAttrRecord)>::Allocate();
    }
    static void operator delete(void* record, std::size_t size) noexcept {
        if (size != sizeof(CVkAttrRecord)) {
            ::operator delete(record);
            return;
        }
        vk::RecordPool<sizeof(CVkAttrRecord), alignof(CVkAttrRecord)>::Release(record);
    }
};

// A node's attribute flags: the low byte of its record's word, 0 without a record.
inline unsigned char AttributeFlags(const CVkAttrRecord* record) {
    return record != nullptr ? static_cast<unsigned char>(record->attrWord & 0xFFu) : 0;
}

class CVkArt {
public:
    CVkArt& operator=(const CVkArt&) = delete;

    // Child-list operations; placement and which codes are VkChildPlacement values. A code outside the table,
    // or a child of a type the container refuses, does nothing and reports nothing.
    virtual void AddChild(short placement, CVkArt* child) = 0;
    virtual void InsertChild(short placement, ChildPos position, CVkArt* child) = 0;
    virtual CVkArt* GetEndChild(short which) = 0;
    virtual CVkArt* GetRelativeChild(short which, ChildPos position) = 0;
    // Unlinks without destroying; the end position, or a position of another list, changes nothing.
    virtual void RemoveChild(ChildPos position) = 0;
    // The position of the first entry holding `child`; the end position when it is not listed here.
    virtual ChildPos FindChild(CVkArt* child) = 0;
    virtual short GetType() const = 0;
    // The bounds of the node's geometry; containers other than paths return 0 and leave `rect` alone.
    virtual unsigned long CalcBounds(VKRECT* rect);
    // Destroys the tags and, when owned, the attribute record. Containers destroy their children first.
    virtual ~CVkArt();

    CVkArt* GetParent() const { return parent_; }
    void SetParent(CVkArt* parent) { parent_ = parent; }

    // The stored bounds seen through the matrix: (left, top) and (right, bottom) are transformed and written
    // back to the same fields, without re-normalisation.
    VKRECT GetBounds() const;
    const VKRECT& GetStoredBounds() const { return bounds_; }
    void SetBounds(const VKRECT& bounds) { bounds_ = bounds; }

    // Identity until the first SetMatrix.
    const VKVIFMATRIX& GetMatrix() const { return matrix_ ? *matrix_ : kIdentity; }
    void SetMatrix(const VKVIFMATRIX& matrix);

    // (6,26) when the node has no tag of that name; `text` is then untouched.
    unsigned long GetTag(const std::string& name, std::string* text) const;
    void SetTag(const std::string& name, const std::string& text);

    CVkAttrRecord* GetAttrRecord() const { return attrRecord_; }
    // Attaches `record` and takes ownership of it; a different record owned before is destroyed.
    void SetAttrRecord(CVkAttrRecord* record);

    // True while some child list holds the node (bookkeeping of CVkChildList).
    bool IsListed() const { return listedCount_ > 0; }

protected:
    CVkArt();
    // The base part of a node copy: parent, bounds and matrix of the source; no tags, no attribute record.
    CVkArt(const CVkArt& source);

private:
    friend class CVkChildList;

    using TagMap = std::map<std::string, std::string>;  // std::string orders keys byte by byte, a prefix first
    static const VKVIFMATRIX kIdentity;

    // The matrix and the tags are made on their first write: most nodes keep the identity and carry no tag,
    // and a drawing holds very many nodes.
    CVkArt* parent_ = nullptr;
    VKRECT bounds_{0, 0, 0, 0};
    std::unique_ptr<VKVIFMATRIX> matrix_;  // none: the identity
    CVkAttrRecord* attrRecord_ = nullptr;
    std::unique_ptr<TagMap> tags_;  // none: no tag
    std::int32_t ownsAttrRecord_ = 0;

    // Where the node was last listed and in how many list entries it is, so that finding a node listed once
    // costs no scan of its siblings.
    std::int32_t listedCount_ = 0;
    ChildPos lastEntry_;
};

// The owning child list of a container. Destroying it destroys the children one after the other in list order.
class CVkChildList {
public:
    CVkChildList() = default;
    CVkChildList(const CVkChildList&) = delete;
    CVkChildList& operator=(const CVkChildList&) = delete;
    ~CVkChildList();

    void Add(short placement, CVkArt* child);
    void Insert(short placement, ChildPos position, CVkArt* child);
    CVkArt* GetEnd(short which) const;
    CVkArt* GetRelative(short which, ChildPos position) const;
    void Remove(ChildPos position);
    ChildPos Find(CVkArt* child);
    ChildPos End() { return ChildPos{&entries_, entries_.end()}; }

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    CVkChildEntries::const_iterator begin() const { return entries_.begin(); }
    CVkChildEntries::const_iterator end() const { return entries_.end(); }

    // Unlinks every child, first to last, without destroying any: the caller takes them over.
    CVkChildEntries TakeAll();

private:
    void Link(CVkChildEntries::iterator entry);
    void Unlink(CVkChildEntries::iterator entry);

    CVkChildEntries entries_;
};

#endif
