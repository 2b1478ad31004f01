// Little-endian fields, lowest byte first: the byte order of the map files
// and the demos, and of the bitmaps and waves the asset tool writes. One
// reader and one writer for every width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kelvo {

// The sizeof(Unsigned) bytes at p.
template <typename Unsigned>
constexpr Unsigned LoadLe(const unsigned char* p) {
    static_assert(std::is_unsigned_v<Unsigned>);
    Unsigned v = 0;
    for (size_t k = 0; k < sizeof(Unsigned); ++k) v = static_cast<Unsigned>(v | Unsigned{p[k]} << (8 * k));
    return v;
}

// Writes v into the sizeof(Unsigned) bytes at p.
template <typename Unsigned>
constexpr void StoreLe(Unsigned v, unsigned char* p) {
    static_assert(std::is_unsigned_v<Unsigned>);
    for (size_t k = 0; k < sizeof(Unsigned); ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// Appends v to a std::string or a std::vector of bytes.
template <typename Unsigned, typename Bytes>
void AppendLe(Bytes& out, Unsigned v) {
    static_assert(std::is_unsigned_v<Unsigned>);
    for (size_t k = 0; k < sizeof(Unsigned); ++k) {
        out.push_back(static_cast<typename Bytes::value_type>(static_cast<unsigned char>(v >> (8 * k))));
    }
}

}  // namespace kelvo
