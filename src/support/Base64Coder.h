// Standard Base64 (RFC 4648 alphabet). The decoder skips control characters 7-13 and spaces,
// stops at "=" or any other character outside the alphabet, and needs no padding, so text
// wrapped into lines by a mail program decodes to the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class CBase64Coder {
public:
    CBase64Coder() = default;
    virtual ~CBase64Coder() = default;

    void Encode(const unsigned char* bytes, std::size_t length);
    void Encode(std::string_view bytes) {
        Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    void Decode(const char* text);
    void Decode(const char* text, std::size_t length);

    // Results stay valid until the next operation on this coder.
    const std::string& GetText() const { return m_text; }
    const std::string& GetBytes() const { return m_bytes; }
    std::size_t GetByteCount() const { return m_bytes.size(); }

private:
    std::string m_bytes;
    std::string m_text;
};

} // namespace velmora
