// Reading and writing module resource files.
#include "host/platform/ResourceFile.h"

#include <cstdio>
#include <memory>

namespace vkplatform {

namespace {
// Reads and writes the resource file that sits beside a module, and provides the little-endian
// primitives that do the byte work. LoadModuleResource ties the parts together: it derives the
// path from the module's, reads the file whole, decodes its entries and picks one by type, id and
// language. The encoder and the decoder share the constants below, so a layout change must reach
// both. Failures come back as false or an empty optional, without a reason.
constexpr std::uint32_t kFormatVersion = 1;
// 4 + 4 + 2 + 2 + 4 + 4 bytes: type, id, language, the zero field, offset and size.
constexpr std::size_t kEntrySize = 20;
// Four signature bytes, then the version and the entry count at four bytes each.
constexpr std::size_t kHeaderSize = 12;
}  // namespace

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutI16(Bytes& out, std::int16_t v) { PutU16(out, static_cast<std::uint16_t>(v)); }

bool ByteReader::U16(std::uint16_t& v) {
    // The subtraction relies on pos_ not exceeding the size, which the reads keep true as long as
    // the start position does. A failed read moves nothing and leaves v alone.
    if (bytes_.size() - pos_ < 2) return false;
    v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ByteReader::U32(std::uint32_t& v) {
    if (bytes_.size() - pos_ < 4) return false;
    v = 0;
    // Starts from the highest byte, stored last, and shifts it up as the lower ones join.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return true;
}

bool ByteReader::I16(std::int16_t& v) {
    std::uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<std::int16_t>(u);
    return true;
}

bool ByteReader::Take(std::size_t n, Bytes& out) {
    if (bytes_.size() - pos_ < n) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
}

std::string ResourcePathForModule(const std::string& modulePath) {
    const std::size_t slash = modulePath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Searches for the first dot after the last slash, so dots in directory names do not count and
    // a double suffix goes entirely: a.b/lib.so.1 becomes a.b/lib.rsrc.
    const std::size_t dot = modulePath.find('.', nameStart);
    return (dot == std::string::npos ? modulePath : modulePath.substr(0, dot)) + ".rsrc";
}

Bytes EncodeResourceFile(const std::vector<Resource>& resources) {
    Bytes out = {'V', 'K', 'R', 'S'};
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(resources.size()));
    // Data begins right after the table. Two resources of 5 and 7 bytes start at 12 + 40 = 52 and
    // at 57.
    std::size_t offset = kHeaderSize + kEntrySize * resources.size();
    for (const Resource& r : resources) {
        PutU32(out, r.type);
        PutU32(out, r.id);
        PutU16(out, r.language);
        PutU16(out, 0);
        PutU32(out, static_cast<std::uint32_t>(offset));
        PutU32(out, static_cast<std::uint32_t>(r.data.size()));
        offset += r.data.size();
    }
    // Must follow the same order as the table loop, or the offsets written there would point at
    // the wrong blocks.
    for (const Resource& r : resources) out.insert(out.end(), r.data.begin(), r.data.end());
    return out;
}

std::optional<std::vector<Resource>> DecodeResourceFile(const Bytes& file) {
    if (file.size() < kHeaderSize || file[0] != 'V' || file[1] != 'K' || file[2] != 'R' || file[3] != 'S')
        return std::nullopt;
    // Starts past the signature and then walks on through the table rows.
    ByteReader header(file, 4);
    std::uint32_t version = 0, count = 0;
    if (!header.U32(version) || !header.U32(count) || version != kFormatVersion) return std::nullopt;
    // Every entry needs its table row: a count beyond what the file can hold is malformed.
    if (count > (file.size() - kHeaderSize) / kEntrySize) return std::nullopt;
    std::vector<Resource> resources;
    resources.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Resource r{};
        // Read only to step over the field; its value is not checked.
        std::uint16_t reserved = 0;
        std::uint32_t offset = 0, size = 0;
        if (!header.U32(r.type) || !header.U32(r.id) || !header.U16(r.language) || !header.U16(reserved) ||
            !header.U32(offset) || !header.U32(size))
            return std::nullopt;
        // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that
        // could overflow. In a file of 100 bytes, offset 90 with size 20 fails because only 10
        // bytes remain.
        if (offset > file.size() || size > file.size() - offset) return std::nullopt;
        ByteReader data(file, offset);
        if (!data.Take(size, r.data)) return std::nullopt;
        resources.push_back(std::move(r));
    }
    return resources;
}

// If the file cannot be opened, out keeps its old content; after a read error it holds the bytes
// read so far.
bool ReadWholeFile(const std::string& path, Bytes& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    out.clear();
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    return std::ferror(file.get()) == 0;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    // Closing flushes buffered bytes and can itself fail, so its result counts. release() keeps
    // the deleter from closing the file a second time.
    return std::fclose(file.release()) == 0;
}

std::optional<Bytes> LoadModuleResource(const std::string& modulePath, std::uint32_t type, std::uint32_t id,
                                        std::uint16_t language) {
    Bytes file;
    if (!ReadWholeFile(ResourcePathForModule(modulePath), file)) return std::nullopt;
    auto resources = DecodeResourceFile(file);
    if (!resources) return std::nullopt;
    // The first match wins if the file repeats an entry. Its data can be moved out because the
    // decoded list is local.
    for (Resource& r : *resources)
        if (r.type == type && r.id == id && r.language == language) return std::move(r.data);
    return std::nullopt;
}

}  // namespace vkplatform
