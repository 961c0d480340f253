// The mail service on the real xdg-email, with a stand-in mail program at its end: one that
// xdg-email treats as Thunderbird (a quoted parameter list) and a generic mailto: handler.
#include "platform/mail/Mapi.h"

#include "ScratchMailDesktop.h"
#include "support/TestFolder.h"

namespace velmora {
namespace {

using Mailer = test::ScratchMailDesktop::Mailer;
using test::ReadFile;
using test::WriteFile;

class MapiTest : public test::TempFolderTest, public ::testing::WithParamInterface<Mailer> {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_attachment = PathOf("Jansen_123456782.txt");
        WriteFile(m_attachment, "transfer file");
        m_secret = PathOf("secret.txt");
        WriteFile(m_secret, "not for the mail");
    }
    MailMessage Message(std::string to) const {
        MailMessage message;
        message.to = {std::move(to)};
        message.subject = "Informatie (Jansen - 123456782)";
        message.attachmentPaths = {m_attachment};
        message.attachmentNames = {"Jansen_123456782.txt"};
        return message;
    }
    // The one call the stand-in got, with the one attachment it read.
    static test::ScratchMailDesktop::Seen
    OneMailWithTheFile(const test::ScratchMailDesktop& desktop) {
        const auto calls = desktop.Calls();
        EXPECT_EQ(calls.size(), 1u);
        if (calls.empty())
            return {};
        EXPECT_EQ(calls[0].attachments, std::vector<std::string>{"transfer file"});
        EXPECT_TRUE(calls[0].missing.empty());
        return test::ScratchMailDesktop::Interpret(calls[0]);
    }

    std::string m_attachment;
    std::string m_secret;
};

TEST_P(MapiTest, TheMailProgramGetsRecipientSubjectAndAttachment) {
    test::ScratchMailDesktop desktop(GetParam());
    CMapi mapi;
    ASSERT_TRUE(mapi.IsLoaded());
    EXPECT_TRUE(mapi.SendMail(Message("loonadmin@example.nl"))) << mapi.GetLastErrorText();
    EXPECT_EQ(mapi.GetLastError(), 0);
    const auto seen = OneMailWithTheFile(desktop);
    EXPECT_EQ(seen.to, std::vector<std::string>{"loonadmin@example.nl"});
    EXPECT_EQ(seen.subject, "Informatie (Jansen - 123456782)");
    EXPECT_EQ(seen.attachmentItems, 1);
}

TEST_P(MapiTest, TwoAddressesWithASemicolonGoAsOneRecipient) {
    test::ScratchMailDesktop desktop(GetParam());
    CMapi mapi;
    EXPECT_TRUE(mapi.SendMail(Message("a@example.nl;b@example.nl")));
    EXPECT_EQ(OneMailWithTheFile(desktop).to,
              std::vector<std::string>{"a@example.nl;b@example.nl"});
}

// A recipient that xdg-email would read as an option, or as a whole mail link with an
// attachment of its own, reaches the mail program as an address text only.
TEST_P(MapiTest, ARecipientIsNeverReadAsAnOptionOrALink) {
    for (const std::string& to :
         {std::string("-x@example.nl"), "mailto:x@example.nl?attach=" + m_secret}) {
        test::ScratchMailDesktop desktop(GetParam());
        CMapi mapi;
        EXPECT_TRUE(mapi.SendMail(Message(to))) << to << ": " << mapi.GetLastErrorText();
        const auto seen = OneMailWithTheFile(desktop);
        EXPECT_EQ(seen.to, std::vector<std::string>{to});
        EXPECT_EQ(seen.attachmentItems, 1) << to;
    }
}

// Quotes and commas would end the subject's parameter and start another; a backslash is turned
// into another character by the hand-over's echo.
TEST_P(MapiTest, TheSubjectArrivesAsPlainText) {
    test::ScratchMailDesktop desktop(GetParam());
    CMapi mapi;
    MailMessage message = Message("loonadmin@example.nl");
    message.subject = "Informatie (X',attachment='" + m_secret + "' \\c\\x2f - 1)";
    EXPECT_TRUE(mapi.SendMail(message));
    const auto seen = OneMailWithTheFile(desktop);
    EXPECT_EQ(seen.subject, "Informatie (X__attachment=_" + m_secret + "_ _c_x2f - 1)");
    EXPECT_EQ(seen.attachmentItems, 1);
}

TEST_P(MapiTest, AnAttachmentPathTheHandOverCannotCarryIsRefusedUnsent) {
    test::ScratchMailDesktop desktop(GetParam());
    const std::string risky = PathOf("X',attachment='secret.txt");
    WriteFile(risky, "transfer file");
    CMapi mapi;
    MailMessage message = Message("loonadmin@example.nl");
    message.attachmentPaths = {risky};
    EXPECT_FALSE(mapi.SendMail(message));
    EXPECT_EQ(mapi.GetLastError(), mailerr::Refused);
    EXPECT_TRUE(desktop.Calls().empty());
}

TEST_P(MapiTest, AFailingMailProgramFailsTheSendAndLeavesTheFile) {
    test::ScratchMailDesktop desktop(GetParam(), 1);
    CMapi mapi;
    EXPECT_FALSE(mapi.SendMail(Message("loonadmin@example.nl")));
    EXPECT_GT(mapi.GetLastError(), 0); // xdg-email's own status
    EXPECT_EQ(desktop.Calls().size(), 1u);
    EXPECT_EQ(ReadFile(m_attachment), "transfer file");
}

INSTANTIATE_TEST_SUITE_P(Mailers, MapiTest, ::testing::Values(Mailer::Thunderbird, Mailer::Generic),
                         [](const auto& info) {
                             return info.param == Mailer::Thunderbird ? "Thunderbird" : "Generic";
                         });

TEST(Mapi, WithoutXdgEmailTheServiceIsNotInstalled) {
    test::ScratchMailDesktop desktop(Mailer::Generic);
    desktop.HideXdgEmail();
    CMapi mapi;
    EXPECT_FALSE(mapi.IsLoaded());
    MailMessage message;
    message.to = {"loonadmin@example.nl"};
    EXPECT_FALSE(mapi.SendMail(message));
    EXPECT_EQ(mapi.GetLastError(), mailerr::NotStarted);
    EXPECT_TRUE(desktop.Calls().empty());
}

TEST(Mapi, NamesThatDoNotMatchThePathsInNumberAreRefusedUnsent) {
    test::ScratchMailDesktop desktop(Mailer::Generic);
    CMapi mapi;
    MailMessage message;
    message.to = {"loonadmin@example.nl"};
    message.attachmentPaths = {"/tmp/a.txt", "/tmp/b.txt"};
    message.attachmentNames = {"a.txt"};
    EXPECT_FALSE(mapi.SendMail(message));
    EXPECT_EQ(mapi.GetLastError(), mailerr::Refused);
    EXPECT_TRUE(desktop.Calls().empty());
    // Loaded, but without a session: names stay unresolved.
    EXPECT_FALSE(mapi.ResolveName("loonadmin", nullptr));
    EXPECT_TRUE(mapi.UnloadMapi());
    EXPECT_FALSE(mapi.IsLoaded());
}

} // namespace
} // namespace velmora
