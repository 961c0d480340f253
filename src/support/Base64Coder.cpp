/*
 * Converts bytes to Base64 text and back, keeping both forms in the coder. An operation replaces
 * m_bytes and m_text together, so the getters describe the latest one. Encoding cuts three-byte
 * groups into six-bit indexes for kAlphabet; decoding reverses them through kReverse, which is
 * built from the same alphabet at compile time.
 */
#include "Base64Coder.h"

#include <array>
#include <cstring>

namespace velmora {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> MakeReverse() {
    std::array<signed char, 256> table{};
    // -1 marks characters outside the alphabet; 0 cannot, being the value of "A".
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> kReverse = MakeReverse();

bool IsSkipped(unsigned char c) {
    return (c >= 7 && c <= 13) || c == ' ';
}

} // namespace

void CBase64Coder::Encode(const unsigned char* bytes, std::size_t length) {
    // Null counts as empty input, whatever the length.
    m_bytes.assign(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
    m_text.clear();
    // Four characters per started group of three: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    m_text.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= m_bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(m_bytes[i]) << 16) |
                           (static_cast<unsigned char>(m_bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(m_bytes[i + 2]);
        m_text.push_back(kAlphabet[(v >> 18) & 63]);
        m_text.push_back(kAlphabet[(v >> 12) & 63]);
        m_text.push_back(kAlphabet[(v >> 6) & 63]);
        m_text.push_back(kAlphabet[v & 63]);
    }
    const std::size_t rest = m_bytes.size() - i;
    // One byte fills two characters, the second padded with four zero bits: "M" gives "TQ==".
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(m_bytes[i]) << 16;
        m_text.push_back(kAlphabet[(v >> 18) & 63]);
        m_text.push_back(kAlphabet[(v >> 12) & 63]);
        m_text.append("==");
    } else if (rest == 2) {
        const unsigned v = (static_cast<unsigned char>(m_bytes[i]) << 16) |
                           (static_cast<unsigned char>(m_bytes[i + 1]) << 8);
        m_text.push_back(kAlphabet[(v >> 18) & 63]);
        m_text.push_back(kAlphabet[(v >> 12) & 63]);
        m_text.push_back(kAlphabet[(v >> 6) & 63]);
        m_text.push_back('=');
    }
}

void CBase64Coder::Decode(const char* text) {
    Decode(text, text ? std::strlen(text) : 0);
}

void CBase64Coder::Decode(const char* text, std::size_t length) {
    m_text.clear();
    m_bytes.clear();
    if (!text)
        return;
    m_bytes.reserve(length / 4 * 3 + 3);
    unsigned bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsSkipped(c))
            continue;
        const int value = kReverse[c];
        if (value < 0)
            break; // "=" or any character outside the alphabet ends the data
        // After decoding, m_text holds the accepted characters without blanks or padding.
        m_text.push_back(static_cast<char>(c));
        bits = (bits << 6) | static_cast<unsigned>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            m_bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
        // Two characters bring 12 bits: one byte goes out and four bits wait. Bits still waiting
        // at the end are dropped, so "TQ" decodes to "M" without its padding.
        bits &= (1u << bitCount) - 1; // keep only the bits not yet emitted
    }
}

} // namespace velmora
