#include "data/KeptResult.h"
#include "data/RecordRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::recordset {
namespace {

// One value of every kind a row keeps, read back as it went in: in a row of little data and
// in one whose data passes 65,535 units (its ends take two units each).
TEST(KeptRowTest, EveryKindOfValueReadsBackAsItWentIn) {
    struct Value {
        int type;
        std::int64_t integer;
        double real;
        std::u16string text;
    };
    const std::vector<Value> values = {
        {vt::Null, 0, 0, u""},
        {vt::I4, -2147483647 - 1, 0, u""},
        {vt::I8, 9000000000000LL, 0, u""},
        {vt::Bool, 1, 0, u""},
        {vt::R8, 0, -0.125, u""},
        {vt::Bstr, 0, 0, u"één  "},
        {vt::Bstr, 0, 0, u""},
        {vt::Array | vt::UI1, 0, 0, std::u16string(u"\x00\x41\xff", 3)},
        {vt::I4, 7, 0, u""},
    };
    for (const std::size_t padding : {std::size_t{0}, std::size_t{70000}}) {
        SCOPED_TRACE(padding);
        KeptRow::Builder builder;
        builder.Data().append(padding, u'x');
        builder.CloseText(vt::Bstr);
        for (const Value& v : values) {
            if (v.type == vt::Null) {
                builder.Null();
            } else if (v.type == vt::R8) {
                builder.Real(v.real);
            } else if (v.type == vt::Bstr || v.type == (vt::Array | vt::UI1)) {
                builder.Data().append(v.text);
                builder.CloseText(v.type);
            } else {
                builder.Integer(v.type, v.integer);
            }
        }
        const KeptRow row = builder.Finish(42);
        EXPECT_EQ(row.rowid, 42);
        ASSERT_EQ(row.size(), values.size() + 1);
        EXPECT_EQ(row.At(0).text.size(), padding);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const ValueRef ref = row.At(i + 1);
            EXPECT_EQ(ref.type, values[i].type) << i;
            EXPECT_EQ(ref.integer, values[i].integer) << i;
            EXPECT_EQ(ref.real, values[i].real) << i;
            EXPECT_EQ(ref.text, values[i].text) << i;
        }
        // The list's form of the row reads the same block.
        const CRecordRow shared(row);
        EXPECT_EQ(shared.GetAt(2).ToUtf8(), "-2147483648");
        EXPECT_EQ(shared.GetAt(3).ToUtf8(), "9000000000000");
        EXPECT_EQ(shared.GetAt(6).ToUtf8(), "één");
        EXPECT_TRUE(shared.IsAt(9, CUnicodeString("7")));
        EXPECT_FALSE(shared.IsAt(9, CUnicodeString("07")));
    }
}

// A text looked for in many rows (made once) gives the same answer as the text itself, for
// a kept number, a kept text and a row of texts alike.
TEST(KeptRowTest, ASoughtTextMatchesWhereTheTextItselfDoes) {
    KeptRow::Builder builder;
    builder.Integer(vt::I4, 7);
    builder.Integer(vt::I8, -9000000000000LL);
    builder.Data().append(u"7");
    builder.CloseText(vt::Bstr);
    builder.Null();
    const CRecordRow kept(builder.Finish(1));
    CUnicodeStringArray texts;
    for (const char* text : {"7", "-9000000000000", "7", ""})
        texts.Add(CUnicodeString(text));
    const CRecordRow ofTexts(std::move(texts));
    const std::vector<const char*> sought = {
        "7", "07", "+7", "7 ", " 7", "", "-9000000000000", "99999999999999999999", "x"};
    for (const CRecordRow* row : {&kept, &ofTexts}) {
        for (int column = 0; column < 5; ++column) {
            for (const char* text : sought) {
                const CUnicodeString value(text);
                EXPECT_EQ(row->IsAt(column, CRecordRow::Sought(value)), row->IsAt(column, value))
                    << "column " << column << ", \"" << text << "\"";
            }
        }
    }
    EXPECT_TRUE(kept.IsAt(0, CRecordRow::Sought(CUnicodeString("7"))));
    EXPECT_TRUE(kept.IsAt(1, CRecordRow::Sought(CUnicodeString("-9000000000000"))));
}

} // namespace
} // namespace velmora::recordset
