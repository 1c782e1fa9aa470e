/*
 * Encodes and decodes little-endian integers one field at a time. The put functions append bytes
 * to a string, and the get and set functions read or overwrite them at a raw pointer without any
 * bounds check. LeReader walks a string_view through the same get functions and checks each read
 * against the bytes left. Signed variants cast to and from the unsigned ones, so a negative value
 * travels as its two's-complement bits.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Little-endian fields of binary records, read and written field by field.

inline void putU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
inline void putU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
inline void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void putI16(std::string& out, int16_t v) { putU16(out, static_cast<uint16_t>(v)); }
inline void putI32(std::string& out, int32_t v) { putU32(out, static_cast<uint32_t>(v)); }

inline uint8_t getU8(const void* p) { return *static_cast<const uint8_t*>(p); }
inline uint16_t getU16(const void* p)
{
    const auto* b = static_cast<const uint8_t*>(p);
    // Bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t getU32(const void* p)
{
    const auto* b = static_cast<const uint8_t*>(p);
    // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more cannot
    // overflow a signed int.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline int16_t getI16(const void* p) { return static_cast<int16_t>(getU16(p)); }
inline int32_t getI32(const void* p) { return static_cast<int32_t>(getU32(p)); }

inline void setU16(void* p, uint16_t v)
{
    auto* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}
inline void setU32(void* p, uint32_t v)
{
    auto* b = static_cast<uint8_t*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void setI32(void* p, int32_t v) { setU32(p, static_cast<uint32_t>(v)); }

// A bounds-checked reader over a byte buffer: a read past the end fails
// (ok() turns false and the value is 0), it never reads past the buffer.
class LeReader {
public:
    explicit LeReader(std::string_view data) : data_(data) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    // After a failed read this is 0, whatever pos_ holds.
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    void seek(size_t pos)
    {
        // Seeking exactly to the end is allowed and leaves nothing to read. Seeking past it fails
        // the reader and keeps pos_ where it was.
        if (pos > data_.size())
            ok_ = false;
        else
            pos_ = pos;
    }
    bool skip(size_t n)
    {
        if (!need(n))
            return false;
        pos_ += n;
        return true;
    }
    uint8_t u8() { return need(1) ? getU8(data_.data() + pos_++) : 0; }
    uint16_t u16() { return take<uint16_t>(2, getU16); }
    uint32_t u32() { return take<uint32_t>(4, getU32); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string_view bytes(size_t n)
    {
        if (!need(n))
            return {};
        auto v = data_.substr(pos_, n);
        pos_ += n;
        return v;
    }

private:
    bool need(size_t n)
    {
        // Once a read fails, every later one fails too, so a caller can check ok() once after a
        // whole record. pos_ never exceeds the size, so the subtraction cannot wrap. For example,
        // size 5, pos 3 and n 4 leave 2 bytes, which is fewer than 4, so the read fails.
        if (!ok_ || data_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }
    template <typename T, typename F>
    T take(size_t n, F f)
    {
        if (!need(n))
            return 0;
        T v = static_cast<T>(f(data_.data() + pos_));
        pos_ += n;
        return v;
    }

    std::string_view data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace platform
