// Store operations of the attribute functions. They read the art's attribute record through an art command
// object, attach a new record (and its plot-info part) when a write needs one, and change the fields
// themselves. Reads never create a record.
#include "api/ApiSupport.h"
#include "api/CVkArtCmd.h"
#include "model/CVkArt.h"
#include "model/CVkDataAccess.h"
#include "model/VkCodes.h"

#include <cstdint>

namespace {

// The art's record, attached first when it has none.
unsigned long RecordForWrite(void* art, CVkAttrRecord** record) {
    CVkArtCmd cmd;
    if (const unsigned long code = cmd.GetAttrRecord(art, record)) return code;
    if (*record != nullptr) return 0;
    auto* fresh = new CVkAttrRecord();
    if (const unsigned long code = cmd.AttachAttrRecord(art, fresh)) return code;  // destroys `fresh`
    *record = fresh;
    return 0;
}

// The art's record and its plot-info part, both created when missing.
unsigned long ExtForWrite(void* art, CVkAttrExt** ext) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForWrite(art, &record)) return code;
    if (!record->ext) record->ext = std::make_unique<CVkAttrExt>();
    *ext = record->ext.get();
    return 0;
}

unsigned long RecordForRead(void* art, CVkAttrRecord** record) {
    CVkArtCmd cmd;
    return cmd.GetAttrRecord(art, record);
}

}  // namespace

unsigned long CVkDataAccess::GetPathAttrFlag(void* art, unsigned char* flags) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForRead(art, &record)) return code;
    *flags = AttributeFlags(record);
    return 0;
}

unsigned long CVkDataAccess::SetPathAttrFlag(void* art, unsigned char flags) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForWrite(art, &record)) return code;
    record->attrWord = flags;  // the whole word: bits 8..31 and the start segment become 0
    return 0;
}

unsigned long CVkDataAccess::SetPathProp(void* art, short prop) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForWrite(art, &record)) return code;
    // Widened with its sign: a negative prop also sets bits 16..31.
    record->attrWord |= static_cast<std::uint32_t>(static_cast<std::int32_t>(prop));
    return 0;
}

unsigned long CVkDataAccess::GetPathStartSegment(void* art, short* segment) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForRead(art, &record)) return code;
    *segment = record != nullptr ? static_cast<short>(static_cast<std::uint16_t>(record->attrWord >> 16)) : 0;
    return 0;
}

unsigned long CVkDataAccess::SetPathStartSegment(void* art, short segment) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForWrite(art, &record)) return code;
    record->attrWord = (record->attrWord & 0xFFFFu) |
                       (static_cast<std::uint32_t>(static_cast<std::uint16_t>(segment)) << 16);
    return 0;
}

unsigned long CVkDataAccess::GetPathPatternID(void* art, long& id) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForRead(art, &record)) return code;
    id = record != nullptr && record->ext ? record->ext->patternId : -1;
    return 0;
}

unsigned long CVkDataAccess::SetPathPatternID(void* art, long id) {
    CVkAttrExt* ext = nullptr;
    if (const unsigned long code = ExtForWrite(art, &ext)) return code;
    ext->patternId = static_cast<std::int32_t>(id);  // a pattern id is a 32-bit value
    return 0;
}

unsigned long CVkDataAccess::GetPathPlotInfo(void* art, int& value, char* text) {
    CVkAttrRecord* record = nullptr;
    if (const unsigned long code = RecordForRead(art, &record)) return code;
    if (record == nullptr || !record->ext) return VkCode(6, 16);
    value = record->ext->plotValue;
    vk::OutText(text, record->ext->plotText);
    return 0;
}

unsigned long CVkDataAccess::SetPathPlotInfo(void* art, int value, const char* text) {
    std::string copy = vk::InText(text);
    CVkAttrExt* ext = nullptr;
    if (const unsigned long code = ExtForWrite(art, &ext)) return code;
    ext->plotValue = value;
    ext->plotText.swap(copy);
    return 0;
}
