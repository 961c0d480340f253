/*
 * Pins the two conversions between typed database values and text: VariantToText, which formats a
 * value according to its type, and TextToValue, which makes the value that a declared field type
 * asks for. They are not each other's inverse: a real is written in exponent form, while a text
 * for a numeric field gives only its leading integer. Tables of cases run through small helpers
 * that build values and compare results. The last fixture repeats some conversions under a Dutch
 * locale, which is state of the whole process and has to be put back afterwards.
 */
#include "data/ValueConversions.h"

#include "data/CalendarDate.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawnp so that the
// child gets the same environment.
extern char** environ;

namespace velmora {
namespace {

std::string Text(const DbValue& value) {
    return VariantToText(value).ToUtf8();
}

DbValue Of(int type, std::int64_t integer) {
    return DbValue::Int(type, integer);
}

// Sets the fields directly because 4-byte reals, 8-byte reals and dates all carry their value in
// real and differ only in type.
DbValue Real(int type, double real) {
    DbValue value;
    value.type = type;
    value.real = real;
    return value;
}

TEST(VariantToText, Values) {
    struct Case {
        DbValue value;
        const char* text;
    };
    // Currency is divided by 10000: 12345 gives 1.2345, and -5 keeps its sign although the whole
    // part is 0. The smallest 64-bit value has no positive counterpart in 64 bits, so formatting
    // cannot simply negate it. The nearest 4-byte real to 1.0000005 is about 1.00000048, which
    // rounds to 1.000000, where the 8-byte real rounds to 1.000001.
    const Case cases[] = {
        {DbValue{}, ""},
        {DbValue::Null(), ""},
        {DbValue::Boolean(true), "Ja"},
        {DbValue::Boolean(false), "Nee"},
        {Of(vt::Bool, -1), "Ja"}, // any non-zero value is true
        {Of(vt::I2, -7), "-7"},
        {Of(vt::I2, 32767), "32767"},
        {Of(vt::I4, 2147483647), "2147483647"},
        {Of(vt::I4, -2147483648LL), "-2147483648"},
        {Of(vt::I8, 9007199254740993LL), "9007199254740993"},
        {Of(vt::I8, std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        // A decimal gives the low 32 bits of its unscaled integer.
        {Of(vt::Decimal, 1500), "1500"},
        {Of(vt::Decimal, 0x100000005LL), "5"},
        {Of(vt::Decimal, 0xFFFFFFFFLL), "-1"},
        {Real(vt::R8, 1.5), "1.500000e+00"},
        {Real(vt::R8, -0.000123), "-1.230000e-04"},
        {Real(vt::R8, 0.0), "0.000000e+00"},
        {Real(vt::R8, 1e100), "1.000000e+100"},
        {Real(vt::R8, 1.0000005), "1.000001e+00"},
        // A 4-byte real is formatted from its own precision.
        {Real(vt::R4, 1.0000005), "1.000000e+00"},
        {Real(vt::R4, 2500.75), "2.500750e+03"},
        // Currency: the value is scaled by 10000.
        {Of(vt::Cy, 123450000), "12345.0000"},
        {Of(vt::Cy, 12345), "1.2345"},
        {Of(vt::Cy, -5), "-0.0005"},
        {Of(vt::Cy, 0), "0.0000"},
        {Of(vt::Cy, std::numeric_limits<std::int64_t>::max()), "922337203685477.5807"},
        {Of(vt::Cy, std::numeric_limits<std::int64_t>::min()), "-922337203685477.5808"},
        {Of(vt::UI1, 10), "0x0A"},
        {Of(vt::UI1, 0), "0x00"},
        {Of(vt::UI1, 255), "0xFF"},
        {DbValue::Text(u"Jansen"), "Jansen"},
        {DbValue::Text(u""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.value.type << ", expected " << c.text);
        EXPECT_EQ(Text(c.value), c.text);
    }
}

TEST(VariantToText, TextIsPassedUnchanged) {
    // No code page on the way: the text of a value is the text itself.
    const std::u16string text = u"\u20AC \u2603 \u00EB";
    // Compares the UTF-16 units directly, without the step through UTF-8 that Text takes.
    EXPECT_EQ(std::u16string(VariantToText(DbValue::Text(text)).View()), text);
}

// Automation dates count days from 30-12-1899, with the time of day as the fraction.
TEST(VariantToText, Dates) {
    struct Case {
        double value;
        const char* text;
    };
    // The whole part, cut towards zero, picks the day: -1.25 is day -1 at a quarter past its
    // start, so 29-12-1899, and -657434.9 still falls on the first valid day. 39146.9999999999 is
    // under ten microseconds short of midnight and becomes the next day. Values outside the range,
    // NaN and infinity give an error text.
    const Case cases[] = {
        {0.0, "30-12-1899"},
        {1.0, "31-12-1899"},
        {2.0, "01-01-1900"},
        {39146.0, "05-03-2007"},
        {39146.75, "05-03-2007"},
        {39146.9999999999, "06-03-2007"}, // rounds to midnight
        {-1.25, "29-12-1899"},            // the fraction is the time on that day
        {-0.5, "30-12-1899"},
        {2958465.0, "31-12-9999"},
        {-657434.0, "01-01-0100"},
        {-657434.9, "01-01-0100"},
        {2958466.0, "Date Error"},
        {-657435.0, "Date Error"},
        {1e300, "Date Error"},
        {std::numeric_limits<double>::quiet_NaN(), "Date Error"},
        {std::numeric_limits<double>::infinity(), "Date Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(Text(Real(vt::Date, c.value)), c.text);
    }
}

// The array and pointer flags are taken off and written as prefixes, array first. 4096 is not
// treated as such a flag: alone it has a name, but combined with 3 it is unknown.
TEST(VariantToText, OtherTypesByName) {
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {
        {9, "VT_DISPATCH"},
        {10, "VT_ERROR"},
        {12, "VT_VARIANT"},
        {13, "VT_UNKNOWN"},
        {15, "<Unknown>"},
        {16, "VT_I1"},
        {21, "VT_UI8"},
        {31, "VT_LPWSTR"},
        {32, "<Unknown>"},
        {36, "VT_RECORD"},
        {64, "VT_FILETIME"},
        {72, "VT_CLSID"},
        {73, "<Unknown>"},
        {4095, "VT_BSTR_BLOB"},
        {4096, "VT_VECTOR"},
        {4096 | 3, "<Unknown>"},
        {32768, "VT_RESERVED"},
        {vt::Array | vt::Bstr, "Array of VT_BSTR"},
        {vt::Array | vt::Empty, "Array of VT_EMPTY"},
        {vt::ByRef | vt::I4, "Pointer to VT_I4"},
        {vt::Array | vt::ByRef | 12, "Array of Pointer to VT_VARIANT"},
        {vt::ByRef | 72, "Pointer to VT_CLSID"},
        // Behind a flag the list has neither 36 nor the codes above 72.
        {vt::Array | 36, "Array of "},
        {vt::ByRef | 4096, "Pointer to "},
        {vt::Array | vt::ByRef | 15, "Array of Pointer to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        EXPECT_EQ(Text(Of(c.type, 0)), c.text);
    }
}

// Only one of integer and out is compared, depending on type. For a Bstr result out must not be
// null, because a std::u16string is built from it.
struct ToValueCase {
    const char16_t* text;
    int declaredType;
    int type;             // of the result
    std::int64_t integer; // I4 and Bool results
    const char16_t* out;  // Bstr results
};

// A failed ASSERT ends only this helper, so the caller goes on with its next case. Failures are
// reported at the lines in here, which is why the loops add a SCOPED_TRACE.
void Check(const ToValueCase& c) {
    const CUnicodeString text(c.text);
    DbValue value;
    ASSERT_TRUE(TextToValue(&text, c.declaredType, &value));
    EXPECT_EQ(value.type, c.type);
    if (c.type == vt::Bstr)
        EXPECT_EQ(value.text, std::u16string(c.out));
    else
        EXPECT_EQ(value.integer, c.integer);
}

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit:
// "1500,75" gives 1500 and "12.5" gives 12, even for a Double field. A text without digits gives 0
// and still succeeds.
TEST(TextToValue, NumericFieldsTakeTheLeadingInteger) {
    const ToValueCase cases[] = {
        {u"1500,75", dbtype::Integer, vt::I4, 1500, nullptr},
        {u"12.5", dbtype::Double, vt::I4, 12, nullptr},
        {u"  -42abc", dbtype::Integer, vt::I4, -42, nullptr},
        {u"+7", dbtype::Integer, vt::I4, 7, nullptr},
        {u"abc", dbtype::Integer, vt::I4, 0, nullptr},
        {u"", dbtype::Integer, vt::I4, 0, nullptr},
        {u"2147483647", dbtype::Integer, vt::I4, 2147483647, nullptr},
        // Beyond the 4-byte range the value stops at the limit rather than wrapping.
        {u"99999999999", dbtype::Integer, vt::I4, 2147483647, nullptr},
        {u"-99999999999", dbtype::Integer, vt::I4, -2147483648LL, nullptr},
    };
    for (const ToValueCase& c : cases) {
        SCOPED_TRACE(CUnicodeString(c.text).ToUtf8());
        Check(c);
    }
    // Each of these declared types gives a 4-byte integer, whatever the field itself can hold.
    for (int type : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) {
        SCOPED_TRACE(testing::Message() << "declared type " << type);
        Check({u"12", type, vt::I4, 12, nullptr});
    }
}

// The whole text is compared, ignoring case but not blanks, and it is not read as a number, so
// "01" is false. Any other text here gives false as a valid value, not a failure.
TEST(TextToValue, BooleanFields) {
    const ToValueCase cases[] = {
        {u"Ja", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"ja", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"jA", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"TRUE", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"true", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"Yes", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"1", dbtype::Boolean, vt::Bool, 1, nullptr},
        {u"Nee", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u"", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u"0", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u" ja", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u"ja ", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u"01", dbtype::Boolean, vt::Bool, 0, nullptr},
        // Words that the editing pages read as yes are not yes for the database.
        {u"JEP", dbtype::Boolean, vt::Bool, 0, nullptr},
        {u"SI", dbtype::Boolean, vt::Bool, 0, nullptr},
    };
    for (const ToValueCase& c : cases) {
        SCOPED_TRACE(CUnicodeString(c.text).ToUtf8());
        Check(c);
    }
}

TEST(TextToValue, TextFields) {
    // "€ ë ☃": the snowman is not in Windows-1252.
    const char16_t* text = u"\u20AC \u00EB \u2603";
    for (int type : {8, 129, 200, 201, 205}) {
        SCOPED_TRACE(testing::Message() << "8-bit type " << type);
        Check({text, type, vt::Bstr, 0, u"\u20AC \u00EB ?"});
    }
    // The wide types skip the code page, so the snowman survives. The result is a Bstr in both
    // groups.
    for (int type : {130, 202, 203}) {
        SCOPED_TRACE(testing::Message() << "wide type " << type);
        Check({text, type, vt::Bstr, 0, text});
    }
    Check({u"", dbtype::VarWChar, vt::Bstr, 0, u""});
}

// "12" would convert for a numeric field, so each refusal is due to the declared type. The out
// value starts as a text to show that a failed call does not write to it.
TEST(TextToValue, UnsupportedTypesAndMissingArgumentsFail) {
    const CUnicodeString text(u"12");
    for (int type : {0, 6, 7, 72, 128, 133, 134, 135, 204, 1, 9, 132, 999, -1}) {
        SCOPED_TRACE(testing::Message() << "declared type " << type);
        DbValue value = DbValue::Text(u"untouched");
        EXPECT_FALSE(TextToValue(&text, type, &value));
        EXPECT_EQ(value.type, vt::Bstr);
        EXPECT_EQ(value.text, u"untouched");
    }
    DbValue value;
    EXPECT_FALSE(TextToValue(nullptr, dbtype::Integer, &value));
    EXPECT_FALSE(TextToValue(&text, dbtype::Integer, nullptr));
}

// A Dutch LC_NUMERIC makes printf write "1,5". The conversions must not follow it: their
// texts are stored, compared and sent to the other side. The locale is taken from the system
// or, where the system lacks it, compiled into a private folder.
class DutchNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        // The private locale is built only when the system has none. After GTEST_SKIP the test
        // body does not run but TearDown does, so a folder from a failed build is still removed.
        if (std::setlocale(LC_ALL, "nl_NL.UTF-8") || BuildPrivateLocale())
            return;
        GTEST_SKIP() << "no Dutch locale on this system";
    }

    void TearDown() override {
        // Goes back to the C locale first, as later tests in the same process would otherwise
        // format with a comma.
        std::setlocale(LC_ALL, "C");
        if (!folder.empty()) {
            unsetenv("LOCPATH");
            // With an error code remove_all reports a failure there instead of throwing out of
            // TearDown.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    bool BuildPrivateLocale() {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-locale-XXXXXX";
        if (!mkdtemp(pattern))
            return false;
        // Stored at once, so that TearDown removes the folder whichever way the rest ends.
        folder = pattern;
        // The last part of the path must be the name given to setlocale, which looks for it below
        // LOCPATH.
        const std::string target = folder + "/nl_NL.UTF-8";
        const char* argv[] = {"localedef", "-i", "nl_NL", "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's output and error streams to /dev/null; those of the test stay as they
        // are.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "localedef", &actions, nullptr,
                                         const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawnp returns the error number itself and does not report through errno.
        if (spawned != 0)
            return false;
        int status = 0;
        // The files must be complete before setlocale reads them, hence the wait. Whether the
        // build worked is decided by setlocale below.
        waitpid(pid, &status, 0); // warnings give a non-zero status with a usable locale
        setenv("LOCPATH", folder.c_str(), 1);
        return std::setlocale(LC_ALL, "nl_NL.UTF-8") != nullptr;
    }

    // Empty as long as no private folder was made; TearDown then leaves LOCPATH alone.
    std::string folder;
};

TEST_F(DutchNumbers, ConversionsKeepTheDecimalPoint) {
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Without this check the test would also pass under a locale with a decimal point and prove
    // nothing.
    ASSERT_STREQ(probe, "1,5") << "the Dutch locale is not in effect";

    EXPECT_EQ(Text(Real(vt::R8, 1.5)), "1.500000e+00");
    EXPECT_EQ(Text(Real(vt::R4, 2500.75)), "2.500750e+03");
    EXPECT_EQ(Text(Of(vt::Cy, 123456789)), "12345.6789");
    EXPECT_EQ(Text(Of(vt::I4, 1234567)), "1234567");
    EXPECT_EQ(Text(Real(vt::Date, 39146.0)), "05-03-2007");

    // The comma is the decimal sign in this locale, yet reading must still stop there and give
    // 1500.
    const CUnicodeString amount(u"1500,75");
    DbValue value;
    ASSERT_TRUE(TextToValue(&amount, dbtype::Integer, &value));
    EXPECT_EQ(value.integer, 1500);
}

} // namespace
} // namespace velmora
