// Little-endian fields of the quote and depot files, and a closing handle for DOS streams.
//
// Every record of the old formats is read and written as bytes with these helpers, never by
// struct layout, so the files stay byte-exact whatever the host's alignment.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "win/dos.h"

namespace kq::bytes {

inline int16_t get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

inline int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

inline void put16(uint8_t* p, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
}

inline void put32(uint8_t* p, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

// `n` values of 32 bits in a row, as a price row is stored. On a little-endian host the stored
// bytes are the values themselves, so a row moves as one block.
inline void get32s(const uint8_t* p, int32_t* values, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        if (n) std::memcpy(values, p, 4 * n);
    } else {
        for (size_t k = 0; k < n; ++k) values[k] = get32(p + 4 * k);
    }
}

// The same for values read as stored into their own place.
inline void get32sInPlace(int32_t* values, size_t n) {
    if constexpr (std::endian::native != std::endian::little) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(values);
        for (size_t k = 0; k < n; ++k) values[k] = get32(p + 4 * k);
    } else {
        (void)values, (void)n;
    }
}

inline void put32s(uint8_t* p, const int32_t* values, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        if (n) std::memcpy(p, values, 4 * n);
    } else {
        for (size_t k = 0; k < n; ++k) put32(p + 4 * k, values[k]);
    }
}

inline double getDouble(const uint8_t* p) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline void putDouble(uint8_t* p, double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(u >> (8 * i));
}

// A text field of fixed width: the bytes are taken as they are, and the last byte is forced
// to zero, so a field without terminator in a damaged file can never run into the next one.
template <size_t N>
inline void getText(char (&field)[N], const uint8_t* p) {
    std::memcpy(field, p, N);
    field[N - 1] = 0;
}

template <size_t N>
inline void putText(uint8_t* p, const char (&field)[N]) {
    std::memcpy(p, field, N);
}

// Copies a zero-ended text into a fixed field, cut to the field and zero-filled behind it.
template <size_t N>
inline void setText(char (&field)[N], const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > N - 1) n = N - 1;
    std::memset(field, 0, N);
    if (n) std::memcpy(field, text, n);
}

// Owns an open DOS stream and closes it on every way out.
class File {
public:
    File() = default;
    File(const char* path, const char* mode)
        : f_(dos::fopen(path, mode)), writing_(std::strpbrk(mode, "wa+") != nullptr) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : f_(other.f_), writing_(other.writing_) { other.f_ = nullptr; }
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            close();
            f_ = other.f_;
            writing_ = other.writing_;
            other.f_ = nullptr;
        }
        return *this;
    }
    ~File() { close(); }

    explicit operator bool() const { return f_ != nullptr; }
    dos::FILE* get() const { return f_; }

    // True when the stream closed cleanly. A stream that writes is committed first, so that
    // true means the data is on the disk, not only handed to the system.
    bool close() {
        if (!f_) return true;
        bool ok = !writing_ || dos::commit(f_) == 0;
        ok = dos::fclose(f_) == 0 && ok;
        f_ = nullptr;
        return ok;
    }

    bool read(void* buffer, size_t size) { return size == 0 || (f_ && dos::fread(buffer, 1, size, f_) == size); }
    bool write(const void* buffer, size_t size) {
        return size == 0 || (f_ && dos::fwrite(buffer, 1, size, f_) == size);
    }
    bool seek(long offset) { return f_ && dos::fseek(f_, offset, SEEK_SET) == 0; }
    long length() const { return f_ ? dos::filelength(f_) : -1; }

private:
    dos::FILE* f_ = nullptr;
    bool writing_ = false;
};

}  // namespace kq::bytes
