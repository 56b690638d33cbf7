// Large texts written to a stream in pieces.
//
// Linux's page cache gives a write a folio as large as the write allows, up to 2 MiB, and a 2 MiB folio needs
// a physically contiguous block of that size. In a virtual machine such a block may first have to be backed
// by the hypervisor, several milliseconds each: 90 MB written in 2 MiB pieces took 310 to 380 ms on a test
// machine after a few idle seconds, in 1 MiB pieces 20 to 27 ms, and pieces of 1 MiB cost no more calls
// worth counting.
#ifndef PLOTIMPORT_STREAMWRITE_H
#define PLOTIMPORT_STREAMWRITE_H

#include <cstddef>
#include <cstdio>

namespace plotimport {

constexpr std::size_t kWritePiece = std::size_t{1} << 20;

// Writes `size` bytes to `out` in pieces of at most kWritePiece; false when the stream fails.
inline bool WriteInPieces(std::FILE* out, const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t piece = size < kWritePiece ? size : kWritePiece;
        if (std::fwrite(data, 1, piece, out) != piece) return false;
        data += piece;
        size -= piece;
    }
    return true;
}

}  // namespace plotimport

#endif
