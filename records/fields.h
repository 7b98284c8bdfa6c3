// A record's fields listed once, with their offsets, for encoding and decoding alike.
//
// A record type names its fields in one static function, which both directions run:
//
//     struct MissingRecord {
//         static constexpr size_t size = 28;
//         char name[21]; char marketCode[5]; int16_t number;
//         static void fields(auto& f, auto& r) { f(0, r.name); f(21, r.marketCode); f(26, r.number); }
//     };
//
// encodeFields(record, out) writes every field at its offset, decodeFields<Record>(in) reads
// them back. Fields are fixed text fields (char[N], ended by a zero byte inside the field,
// forced on reading), 16- and 32-bit signed numbers, 8-byte doubles, single bytes, raw byte
// blocks, and nested records that list fields of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_order.h"

namespace kq::bytes {

template <typename T>
concept FieldRecord = requires {
    T::size;
};

class FieldWriter {
public:
    explicit FieldWriter(uint8_t* out) : out_(out) {}
    template <size_t N>
    void operator()(size_t at, const char (&text)[N]) {
        putText(out_ + at, text);
    }
    template <size_t N>
    void operator()(size_t at, const uint8_t (&block)[N]) {
        std::memcpy(out_ + at, block, N);
    }
    template <size_t N>
    void operator()(size_t at, const std::array<uint8_t, N>& block) {
        std::memcpy(out_ + at, block.data(), N);
    }
    void operator()(size_t at, const int16_t& value) { put16(out_ + at, value); }
    void operator()(size_t at, const int32_t& value) { put32(out_ + at, value); }
    void operator()(size_t at, const double& value) { putDouble(out_ + at, value); }
    void operator()(size_t at, const uint8_t& value) { out_[at] = value; }
    template <FieldRecord Record>
    void operator()(size_t at, const Record& record) {
        FieldWriter inner(out_ + at);
        Record::fields(inner, record);
    }

private:
    uint8_t* out_;
};

class FieldReader {
public:
    explicit FieldReader(const uint8_t* in) : in_(in) {}
    template <size_t N>
    void operator()(size_t at, char (&text)[N]) {
        getText(text, in_ + at);
    }
    template <size_t N>
    void operator()(size_t at, uint8_t (&block)[N]) {
        std::memcpy(block, in_ + at, N);
    }
    template <size_t N>
    void operator()(size_t at, std::array<uint8_t, N>& block) {
        std::memcpy(block.data(), in_ + at, N);
    }
    void operator()(size_t at, int16_t& value) { value = get16(in_ + at); }
    void operator()(size_t at, int32_t& value) { value = get32(in_ + at); }
    void operator()(size_t at, double& value) { value = getDouble(in_ + at); }
    void operator()(size_t at, uint8_t& value) { value = in_[at]; }
    template <FieldRecord Record>
    void operator()(size_t at, Record& record) {
        FieldReader inner(in_ + at);
        Record::fields(inner, record);
    }

private:
    const uint8_t* in_;
};

// Writes the record's Record::size bytes at `out`.
template <FieldRecord Record>
void encodeFields(const Record& record, uint8_t* out) {
    FieldWriter writer(out);
    Record::fields(writer, record);
}

// Reads a record from its Record::size bytes at `in`.
template <FieldRecord Record>
Record decodeFields(const uint8_t* in) {
    Record record{};
    FieldReader reader(in);
    Record::fields(reader, record);
    return record;
}

}  // namespace kq::bytes
