#include "support/ResourceString.h"

#include "TestFolder.h"

#include "support/Base64Coder.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora {
namespace {

using test::WriteFile;

// Unpacks `hidden` as Load does; the text afterwards, and the result.
std::pair<bool, std::string> Unpack(const std::string& hidden) {
    CUnicodeResourceString text;
    text.SetString(hidden.c_str());
    const bool ok = text.UnpackText();
    return {ok, text.GetStringA()};
}

// Every 8-bit character that the hidden form carries.
std::string CarriedCharacters() {
    std::string carried;
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        if (!PackText(one).empty())
            carried += one;
    }
    return carried;
}

TEST(PackText, CarriesPrintableAsciiAndDutchLetters) {
    const std::string carried = CarriedCharacters();
    for (int c = 0x20; c < 0x7F; ++c)
        EXPECT_NE(carried.find(static_cast<char>(c)), std::string::npos) << char(c);
    for (char c : std::string("\xE9\xEB\xEF\xF6\xFC\xC9\xCB\x80"))
        EXPECT_NE(carried.find(c), std::string::npos) << int(static_cast<unsigned char>(c));
    // Every character on its own comes back as itself.
    for (char c : carried) {
        const std::string one(1, c);
        EXPECT_EQ(Unpack(PackText(one)), std::make_pair(true, one)) << int(c);
    }
}

TEST(PackText, RefusesCharactersItCannotCarry) {
    for (const char* text : {"tab\there", "line\nbreak", "\x01", "nbsp\xA0", "\xFF"})
        EXPECT_EQ(PackText(text), "") << text;
    EXPECT_EQ(PackText(""), "");
}

TEST(PackText, RoundTripsTextsOfEveryLength) {
    const std::string carried = CarriedCharacters();
    ASSERT_GE(carried.size(), 95u);
    // Lengths 0..40 over the whole character set, started at different places so that
    // every character and every case change meets every padding length.
    for (std::size_t start = 0; start < carried.size(); start += 7) {
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string plain;
            for (std::size_t i = 0; i < length; ++i)
                plain.push_back(carried[(start + i * 13) % carried.size()]);
            const std::string hidden = PackText(plain);
            ASSERT_EQ(hidden.empty(), plain.empty()) << plain;
            ASSERT_EQ(Unpack(hidden), std::make_pair(true, plain)) << "[" << plain << "]";
        }
    }
    // And random mixes, repeatable from run to run.
    std::mt19937 random;
    for (int round = 0; round < 500; ++round) {
        std::string plain(1 + random() % 300, ' ');
        for (char& c : plain)
            c = carried[random() % carried.size()];
        ASSERT_EQ(Unpack(PackText(plain)), std::make_pair(true, plain)) << plain;
    }
}

TEST(PackText, RoundTripsHexadecimalKeys) {
    const std::string lower("0123456789abcdef0123456789abcdeffedcba9876543210fedcba9876543210");
    std::string upper = lower;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& key : {lower, upper}) {
        const std::string hidden = PackText(key);
        EXPECT_EQ(hidden.find(key), std::string::npos);
        EXPECT_EQ(Unpack(hidden), std::make_pair(true, key));
    }
}

// Hidden texts worked out by hand from the rules of the hidden form, not with PackText.
//
// "a1": 'a' is code 11, '1' code 2 (case and high plane 0). Codes, five bits each, least
// significant bit first: 11 = 1,1,0,1,0 and 2 = 0,1,0,0,0, so the payload bytes are
// 0b01001011 = 0x4B and 0b00000000 = 0x00 (ten bits used, six of padding). Six padding bits
// read back as one more code, 0, so bit 15 of the header is set: 4 bytes in all, header
// 0x8004. Bytes 04 80 4B 00 in Base64: "BIBLAA==".
//
// "Hi!": 27 (to the upper-case plane), 18 ('H'), 27 (back), 19 ('i'), 1 (high plane),
// 7 ('!'). 30 bits in 4 bytes, 2 bits of padding (no extra code): header 0x0006.
// Bits 0-31: 11011 01001 11011 11001 10000 11100 00, giving bytes 0x5B 0xEE 0x19 0x0E.
// Bytes 06 00 5B EE 19 0E in Base64: "BgBb7hkO".
TEST(UnpackText, DecodesHandMadeHiddenTexts) {
    EXPECT_EQ(Unpack("BIBLAA=="), std::make_pair(true, std::string("a1")));
    EXPECT_EQ(Unpack("BIBLAA"), std::make_pair(true, std::string("a1")));
    EXPECT_EQ(Unpack("BgBb7hkO"), std::make_pair(true, std::string("Hi!")));
    // Base64 wrapped over lines decodes the same.
    EXPECT_EQ(Unpack("BgBb\r\n7hkO"), std::make_pair(true, std::string("Hi!")));
    EXPECT_EQ(PackText("a1"), "BIBLAA");
    EXPECT_EQ(PackText("Hi!"), "BgBb7hkO");
}

TEST(UnpackText, BrokenHiddenFormsAreRefusedAndKept) {
    struct Case {
        const char* hidden;
        const char* why;
    };
    const Case cases[] = {
        {"BYBLAA==", "header says 5 bytes, there are 4"},
        {"BIBLAAAA", "one byte too many"},
        {"BgBb7hk", "one byte too few"},
        {"AgA=", "a header of 2 bytes without payload"},
        {"AQ==", "one byte: no header"},
        {"&About Velmora...", "plain text"},
        {"====", "nothing decodes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unpack(c.hidden), std::make_pair(false, std::string(c.hidden))) << c.why;
}

TEST(UnpackText, TheEmptyTextStaysEmpty) {
    EXPECT_EQ(Unpack(""), std::make_pair(true, std::string()));
}

class ResourceStringTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        SetProgramPath(PathOf("velmora-server"));
    }
    std::string KeyFile() const { return PathOf("velmora-server.key"); }
};

const char kKey[] = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

TEST_F(ResourceStringTest, LoadsThePasswordFromTheKeyFile) {
    const char* lineEnds[] = {"", "\n", "\r\n", "  \t\r\n", "\nsecond line\n"};
    for (const char* end : lineEnds) {
        WriteFile(KeyFile(), PackText(kKey) + end);
        CUnicodeResourceString password;
        EXPECT_TRUE(password.Load(strings::DatabasePassword));
        EXPECT_EQ(password.ToUtf8(), kKey);
        CUnicodeResourceString again;
        EXPECT_EQ(std::u16string(again.LoadAndGet(strings::DatabasePassword)),
                  CUnicodeString(kKey).View());
    }
}

TEST_F(ResourceStringTest, AMissingKeyFileIsAMissingEntry) {
    CUnicodeResourceString password;
    password.SetString("previous");
    EXPECT_TRUE(password.Load(strings::DatabasePassword));
    EXPECT_TRUE(password.IsEmpty());
    WriteFile(KeyFile(), "\n");
    EXPECT_TRUE(password.Load(strings::DatabasePassword));
    EXPECT_TRUE(password.IsEmpty());
}

TEST_F(ResourceStringTest, ABrokenOrUnreadableKeyFileFails) {
    WriteFile(KeyFile(), "BYBLAA==\n");
    CUnicodeResourceString password;
    EXPECT_FALSE(password.Load(strings::DatabasePassword));
    EXPECT_EQ(password.ToUtf8(), "BYBLAA==");

    ASSERT_EQ(unlink(KeyFile().c_str()), 0);
    ASSERT_EQ(mkdir(KeyFile().c_str(), 0700), 0);
    EXPECT_FALSE(password.Load(strings::DatabasePassword));
    EXPECT_TRUE(password.IsEmpty());
}

TEST_F(ResourceStringTest, LoadTakesAtMost2046Characters) {
    // A hidden form of 2,046 characters loads; one a little longer is cut and so refused,
    // though it unpacks when given whole.
    std::string plain;
    std::string hidden;
    while (PackText(plain + "0").size() <= 2046)
        plain += "0";
    hidden = PackText(plain);
    ASSERT_LE(hidden.size(), 2046u);
    ASSERT_GT(hidden.size(), 2040u);
    WriteFile(KeyFile(), hidden + "\n");
    CUnicodeResourceString text;
    EXPECT_TRUE(text.Load(strings::DatabasePassword));
    EXPECT_EQ(text.ToUtf8(), plain);

    const std::string longer = PackText(plain + std::string(20, '1'));
    ASSERT_GT(longer.size(), 2046u);
    EXPECT_EQ(Unpack(longer), std::make_pair(true, plain + std::string(20, '1')));
    WriteFile(KeyFile(), longer + "\n");
    EXPECT_FALSE(text.Load(strings::DatabasePassword));
    EXPECT_EQ(text.ToUtf8(), longer.substr(0, 2046));
}

TEST_F(ResourceStringTest, CompiledEntries) {
    ASSERT_NE(StringTableEntry(strings::AboutMenuItem), nullptr);
    EXPECT_STREQ(StringTableEntry(strings::AboutMenuItem), "&About Velmora...");
    EXPECT_EQ(StringTableEntry(strings::DatabasePassword), nullptr);
    EXPECT_EQ(StringTableEntry(12345), nullptr);

    CUnicodeResourceString text;
    EXPECT_TRUE(text.Load(12345)); // no such entry
    EXPECT_TRUE(text.IsEmpty());
    // Load always unpacks; the About item is plain text, kept as it is.
    EXPECT_FALSE(text.Load(strings::AboutMenuItem));
    EXPECT_EQ(text.ToUtf8(), "&About Velmora...");
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

TEST(SecretText, KeepsThePasswordOutOfTheTextAndHandsItOutForOneCall) {
    const std::string key(64, 'a');
    for (const char* password : {key.c_str(), "kort"}) { // on the heap and in the text itself
        CUnicodeString text(password);
        CSecretText secret;
        ASSERT_TRUE(secret.Keep(&text));
        EXPECT_TRUE(text.IsEmpty()) << "the source is wiped";
        EXPECT_FALSE(secret.IsEmpty());
        const std::string seen =
            secret.With([](const CUnicodeString& plain) { return plain.ToUtf8(); });
        EXPECT_EQ(seen, password);
        secret.Clear();
        EXPECT_TRUE(secret.IsEmpty());
        EXPECT_EQ(secret.With([](const CUnicodeString& plain) { return plain.ToUtf8(); }), "");
    }
}

TEST(SecretText, WipeTextZeroesTheCharactersWhereTheyStood) {
    // A short text keeps its characters in the object itself, so they can be looked at after.
    CUnicodeString text("kort");
    const char16_t* chars = text.GetString();
    WipeText(&text);
    EXPECT_TRUE(text.IsEmpty());
    ASSERT_EQ(text.GetString(), chars);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chars[i], u'\0') << i;
}

} // namespace
} // namespace velmora
