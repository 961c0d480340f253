// The Base64 coder on any text: decoding against a plain bit-by-bit decoder, and the round
// trip of any bytes through encoding.
#include "FuzzCheck.h"

#include "support/Base64Coder.h"

#include <string>

namespace {

// Bit by bit, as the rules say: controls 7-13 and space are skipped, anything else outside
// the alphabet ends the data, leftover bits are dropped.
std::string PlainDecode(std::string_view text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bits;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            break;
        if ((u >= 7 && u <= 13) || u == ' ')
            continue;
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos)
            break;
        for (int b = 5; b >= 0; --b)
            bits.push_back(((value >> b) & 1) ? '1' : '0');
    }
    std::string bytes;
    for (std::size_t i = 0; i + 8 <= bits.size(); i += 8)
        bytes.push_back(static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2)));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view input = fuzz::AsText(data, size);

    CBase64Coder coder;
    coder.Decode(input.data(), input.size());
    const std::string expected = PlainDecode(input);
    FUZZ_CHECK(coder.GetBytes() == expected);
    FUZZ_CHECK(coder.GetByteCount() == expected.size());

    // The zero-terminated form reads up to the first zero byte.
    const std::string terminated(input);
    CBase64Coder again;
    again.Decode(terminated.c_str());
    FUZZ_CHECK(again.GetBytes() == expected);

    // Any bytes survive encoding, with and without the padding.
    CBase64Coder encoder;
    encoder.Encode(reinterpret_cast<const unsigned char*>(data), size);
    const std::string text = encoder.GetText();
    FUZZ_CHECK(text.size() == (size + 2) / 3 * 4);
    CBase64Coder decoder;
    decoder.Decode(text.c_str());
    FUZZ_CHECK(decoder.GetBytes() == input);
    std::string bare = text;
    while (!bare.empty() && bare.back() == '=')
        bare.pop_back();
    decoder.Decode(bare.data(), bare.size());
    FUZZ_CHECK(decoder.GetBytes() == input);
    return 0;
}
