#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The plain types of the code that decodes JPEG, PNG and GIF, which is built without Qt: the
// reader that runs it starts several times faster without Qt's libraries to load.

namespace molvara {

// Bytes read where they lie, as in a mapped file. Sizes and offsets are signed, as Qt's are, so
// that "offset + length > size()" means what it says. Made from anything that has constData()
// and size(), such as a QByteArray, which must outlive it.
class ByteView
{
public:
    constexpr ByteView() = default;
    constexpr ByteView(const char* data, std::ptrdiff_t size) : m_data(data), m_size(size) {}
    constexpr ByteView(std::string_view text) : m_data(text.data()), m_size(std::ptrdiff_t(text.size())) {}
    template <typename Bytes>
    requires requires(const Bytes& bytes)
    {
        {
            bytes.constData()
            } -> std::convertible_to<const char*>;
        bytes.size();
    }
    ByteView(const Bytes& bytes) : m_data(bytes.constData()), m_size(std::ptrdiff_t(bytes.size())) {}

    const char* constData() const { return m_data; }
    std::ptrdiff_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    char operator[](std::ptrdiff_t offset) const { return m_data[offset]; }
    std::uint8_t byteAt(std::ptrdiff_t offset) const { return std::uint8_t(m_data[offset]); }
    std::string_view text() const { return {m_data, size_t(m_size)}; }

    bool startsWith(std::string_view prefix) const { return text().starts_with(prefix); }
    // The offset of the first `needle` at or after `from`, or -1.
    std::ptrdiff_t indexOf(std::string_view needle, std::ptrdiff_t from = 0) const
    {
        if (from < 0 || from > m_size)
            return -1;
        const size_t found = text().find(needle, size_t(from));
        return found == std::string_view::npos ? -1 : std::ptrdiff_t(found);
    }
    std::ptrdiff_t indexOf(char needle, std::ptrdiff_t from = 0) const
    {
        if (from < 0 || from >= m_size)
            return -1;
        const void* found = std::memchr(m_data + from, needle, size_t(m_size - from));
        return found ? static_cast<const char*>(found) - m_data : -1;
    }

private:
    const char* m_data = nullptr;
    std::ptrdiff_t m_size = 0;
};

template <typename Number> constexpr Number byteSwapped(Number value)
{
    static_assert(sizeof(Number) == 2 || sizeof(Number) == 4);
    if constexpr (sizeof(Number) == 2)
        return Number(__builtin_bswap16(std::uint16_t(value)));
    else
        return Number(__builtin_bswap32(std::uint32_t(value)));
}

// A number as a file stores it, in the byte order given, read from any address.
template <typename Number, std::endian Order> Number numberAt(const char* at)
{
    Number value;
    std::memcpy(&value, at, sizeof value);
    if constexpr (std::endian::native != Order)
        value = byteSwapped(value);
    return value;
}

template <typename Number> Number littleEndianAt(const char* at)
{
    return numberAt<Number, std::endian::little>(at);
}

template <typename Number> Number bigEndianAt(const char* at)
{
    return numberAt<Number, std::endian::big>(at);
}

} // namespace molvara
