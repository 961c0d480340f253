/*
 * Checks CBase64Coder in both directions, against the published vectors and by round trips. Encode
 * and Decode leave their result in the coder, where GetText, GetBytes and GetByteCount read it.
 * Decoding is lenient: it skips white space, needs no padding and ends quietly at the first
 * foreign character, keeping what it has.
 */
#include "support/Base64Coder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Vector {
    const char* bytes;
    const char* text;
};
// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Coder, EncodesTheRfcVectors) {
    for (const Vector& v : kRfcVectors) {
        CBase64Coder coder;
        coder.Encode(v.bytes);
        EXPECT_EQ(coder.GetText(), v.text) << v.bytes;
    }
}

TEST(Base64Coder, DecodesTheRfcVectorsWithAndWithoutPadding) {
    for (const Vector& v : kRfcVectors) {
        std::string bare = v.text;
        // "Zg==" is cut to "Zg". For the empty text npos + 1 is 0, and erasing from there does
        // nothing.
        bare.erase(bare.find_last_not_of('=') + 1);
        for (const std::string& text : {std::string(v.text), bare}) {
            CBase64Coder coder;
            coder.Decode(text.c_str());
            EXPECT_EQ(coder.GetBytes(), v.bytes) << text;
            EXPECT_EQ(coder.GetByteCount(), std::string(v.bytes).size());
        }
    }
}

TEST(Base64Coder, DecodingSkipsControlCharactersAndSpacesAndStopsAtOthers) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},             // wrapped by a mail program
        {" Z\am\b9\tv\nY\vm\fF\ry ", "foobar"}, // every skipped code, 7-13 and 32
        {std::string("Zm9v\x0EYmFy"), "foo"},   // 14 is not skipped: it ends the data
        {std::string("Zm9v\x06YmFy"), "foo"},   // nor is 6
        {"Zg==Zm9v", "f"},                      // "=" ends the data
        {"Zm9v*YmFy", "foo"},                   // so does any foreign character
        {"Zm9vYmFy\xC3\xA9", "foobar"},
        {"Zm9vY", "foo"}, // six left-over bits are dropped
    };
    for (const Case& c : cases) {
        CBase64Coder coder;
        coder.Decode(c.text.c_str());
        EXPECT_EQ(coder.GetBytes(), c.bytes) << c.text;
    }
}

TEST(Base64Coder, DecodeHonoursTheLengthAndStopsAtZero) {
    // One coder serves all three calls, so each Decode must replace the earlier result: appending
    // would give "foofoo" the second time.
    CBase64Coder coder;
    coder.Decode("Zm9vYmFy", 4);
    EXPECT_EQ(coder.GetBytes(), "foo");
    const char withZero[] = "Zm9v\0YmFy";
    coder.Decode(withZero, sizeof withZero - 1);
    EXPECT_EQ(coder.GetBytes(), "foo");
    coder.Decode(nullptr);
    EXPECT_EQ(coder.GetByteCount(), 0u);
}

TEST(Base64Coder, EveryByteValueRoundTrips) {
    std::string bytes;
    // 37 is odd, so 256 steps pass through every byte value; i / 256 shifts the next block by one,
    // which makes byte 256 a 1 where byte 0 was 0.
    for (int i = 0; i < 1000; ++i)
        bytes.push_back(static_cast<char>((i * 37 + i / 256) & 0xFF));
    // Lengths 0 to 3 cover each remainder of a division by three, and so each amount of padding.
    for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u, 1000u}) {
        const std::string part = bytes.substr(0, length);
        CBase64Coder encoder;
        encoder.Encode(part);
        CBase64Coder decoder;
        decoder.Decode(encoder.GetText().c_str());
        EXPECT_EQ(decoder.GetBytes(), part) << length;
    }
}

} // namespace
} // namespace velmora
