// Module resources: the typed, numbered, per-language data blocks that a module carries. On this platform they
// live in a resource file beside the module (ResourcePathForModule), written by the build.
//
// File layout, all numbers little-endian:
//   "VKRS", u32 format version (1), u32 entry count,
//   per entry: u32 type (a four-character code as a number), u32 id, u16 language, u16 0, u32 offset, u32 size,
//   then the data blocks at their offsets.
#ifndef VK_HOST_PLATFORM_RESOURCEFILE_H
#define VK_HOST_PLATFORM_RESOURCEFILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vkplatform {

using Bytes = std::vector<std::uint8_t>;

struct Resource {
    std::uint32_t type;
    std::uint32_t id;
    std::uint16_t language;
    Bytes data;
};

// A four-character code as a number, first character in the top byte.
constexpr std::uint32_t ResourceType(const char (&c)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c[3]));
}

constexpr std::uint32_t kResourcePlugInProperties = ResourceType("PIPL");
constexpr std::uint32_t kResourceDialog = ResourceType("DLOG");
constexpr std::uint16_t kLanguageEnglishUS = 1033;
constexpr std::uint16_t kLanguageJapanese = 1041;

// "dir/libname.so" -> "dir/libname.rsrc".
std::string ResourcePathForModule(const std::string& modulePath);

Bytes EncodeResourceFile(const std::vector<Resource>& resources);
// Every entry, or nothing when the bytes are not a well-formed resource file.
std::optional<std::vector<Resource>> DecodeResourceFile(const Bytes& file);

bool ReadWholeFile(const std::string& path, Bytes& out);
bool WriteWholeFile(const std::string& path, const Bytes& bytes);

// The data of one resource of the module, or nothing when the file or the entry is missing.
std::optional<Bytes> LoadModuleResource(const std::string& modulePath, std::uint32_t type, std::uint32_t id,
                                        std::uint16_t language);

// Little-endian byte writing and reading shared by the resource encoders.
void PutU16(Bytes& out, std::uint16_t v);
void PutU32(Bytes& out, std::uint32_t v);
void PutI16(Bytes& out, std::int16_t v);

class ByteReader {
public:
    explicit ByteReader(const Bytes& bytes, std::size_t start = 0) : bytes_(bytes), pos_(start) {}
    bool U16(std::uint16_t& v);
    bool U32(std::uint32_t& v);
    bool I16(std::int16_t& v);
    bool Take(std::size_t n, Bytes& out);
    std::size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const Bytes& bytes_;
    std::size_t pos_;
};

}  // namespace vkplatform

#endif
