// What the mail layer hands xdg-email: texts without the characters the hand-over to a mail
// program cannot carry, recipients never in an option's place, and the argument vector.
#include "platform/mail/MailText.h"
#include "platform/mail/Mapi.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Runs tables of texts and addresses through the mail layer's functions and compares the results
// byte for byte. Each row holds an input and its expected result, and gtest runs the TEST_P body
// of the fixture once per row. The last test joins the parts: MailArguments has to apply the same
// replacements to the subject and the same placing to the recipients as the tables expect.
struct SafeTextCase {
    const char* name;
    std::string text;
    std::string safe;
    friend void PrintTo(const SafeTextCase& c, std::ostream* os) { *os << c.name; }
};

class MailSafeTextTest : public ::testing::TestWithParam<SafeTextCase> {};

TEST_P(MailSafeTextTest, ReplacesWhatTheHandOverCannotCarry) {
    const SafeTextCase& c = GetParam();
    EXPECT_EQ(MailSafeText(c.text), c.safe);
    // The check and the replacement must agree: a text passes exactly when replacing leaves it
    // unchanged. The line after this one asks that a single pass is enough.
    EXPECT_EQ(IsMailSafeText(c.text), c.text == c.safe);
    EXPECT_TRUE(IsMailSafeText(MailSafeText(c.text)));
}

// A two-byte C1 character such as \xC2\x85 becomes one underscore, while \xC2\xA0, the first code
// point past that range, stays. The control character row gives its length, 11, because a plain
// literal would end at the \0. Literals are split after some escapes because a hex escape would
// swallow a following letter such as "e" or "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, MailSafeTextTest,
    ::testing::Values(SafeTextCase{"Plain", "Informatie (Jansen - 123456782)",
                                   "Informatie (Jansen - 123456782)"},
                      SafeTextCase{"LettersOfOtherLanguagesStay",
                                   "\xC3\x96zt\xC3\xBCrk-\xC3\x87"
                                   "elik \xE2\x82\xAC",
                                   "\xC3\x96zt\xC3\xBCrk-\xC3\x87"
                                   "elik \xE2\x82\xAC"},
                      SafeTextCase{"Quotes", "O'Brien \"Bob\"", "O_Brien _Bob_"},
                      SafeTextCase{"ParameterOfItsOwn", "x',attachment='/home/jan/.ssh/id_rsa",
                                   "x__attachment=_/home/jan/.ssh/id_rsa"},
                      SafeTextCase{"Backslash", "a\\x2fb\\c", "a_x2fb_c"},
                      SafeTextCase{"ControlCharacters",
                                   std::string("a\tb\nc\rd\x7F"
                                               "e\0f",
                                               11),
                                   "a_b_c_d_e_f"},
                      SafeTextCase{"C1ControlCharacters",
                                   "a\xC2\x85"
                                   "b\xC2\x9F"
                                   "c\xC2\xA0"
                                   "d",
                                   "a_b_c\xC2\xA0"
                                   "d"},
                      SafeTextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RecipientCase {
    const char* name;
    std::string address;
    std::vector<std::string> arguments;
    friend void PrintTo(const RecipientCase& c, std::ostream* os) { *os << c.name; }
};

class RecipientArgumentsTest : public ::testing::TestWithParam<RecipientCase> {};

TEST_P(RecipientArgumentsTest, AnAddressIsNeverReadAsAnOptionOrALink) {
    EXPECT_EQ(RecipientArguments(GetParam().address), GetParam().arguments);
}

// Only an address with an "@" and without a leading dash or "mailto:" stands on its own; the
// others follow "--to", even "--attach=/etc/passwd@x", which does have an "@". An empty address
// gives no argument at all, not a lone "--to".
INSTANTIATE_TEST_SUITE_P(
    Cases, RecipientArgumentsTest,
    ::testing::Values(
        RecipientCase{"Address", "loon@example.nl", {"loon@example.nl"}},
        RecipientCase{"TwoAddressesAsOne", "a@x.nl;b@y.nl", {"a@x.nl;b@y.nl"}},
        RecipientCase{"LeadingDash", "--attach=/etc/passwd@x", {"--to", "--attach=/etc/passwd@x"}},
        RecipientCase{"MailLink",
                      "mailto:a@x.nl?attach=/etc/passwd",
                      {"--to", "mailto:a@x.nl?attach=/etc/passwd"}},
        RecipientCase{"WithoutAt", "loonadministratie", {"--to", "loonadministratie"}},
        RecipientCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailArguments, SubjectBodyAttachmentsCopiesThenRecipientsWithEmptyEntriesLeftOut) {
    MailMessage message;
    message.to = {"a@x.nl", "", "-b@y.nl"};
    message.cc = {"c@x.nl", ""};
    message.bcc = {"-d@x.nl"};
    message.subject = "Informatie (O'Brien - 1)";
    message.attachmentPaths = {"/tmp/VLabcdef/O_Brien_1.txt"};
    EXPECT_EQ(MailArguments("/usr/bin/xdg-email", message),
              (std::vector<std::string>{"/usr/bin/xdg-email", "--utf8", "--subject",
                                        "Informatie (O_Brien - 1)", "--attach",
                                        "/tmp/VLabcdef/O_Brien_1.txt", "--cc", "c@x.nl", "--bcc",
                                        "-d@x.nl", "a@x.nl", "--to", "-b@y.nl"}));

    // With the subject cleared its option goes too, so "--body" moves up to third place; the slice
    // leaves the rest, checked above, out of the comparison.
    message.body = "Zie bijlage";
    message.subject.clear();
    const std::vector<std::string> argv = MailArguments("xdg-email", message);
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.begin() + 4),
              (std::vector<std::string>{"xdg-email", "--utf8", "--body", "Zie bijlage"}));
}

} // namespace
} // namespace velmora
