// The mail service: hands a prepared mail to the user's own mail program, which shows it ready
// to send. On this desktop the service is xdg-email (freedesktop xdg-utils), which passes the
// mail to whatever program handles mailto: links; the service counts as installed when
// xdg-email is found on PATH.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// One mail as the caller builds it; texts in UTF-8.
struct MailMessage {
    std::vector<std::string> to;  // one recipient entry each
    std::vector<std::string> cc;  // one recipient entry each
    std::vector<std::string> bcc; // one recipient entry each
    std::string subject;
    std::string body; // empty: no note text
    // Full path of each file to attach. The mail shows a file under its own file name, so a
    // caller that wants another name writes the file under that name.
    std::vector<std::string> attachmentPaths;
    // Either empty or exactly as long as attachmentPaths.
    std::vector<std::string> attachmentNames;
};

// Results recorded as the last error, besides xdg-email's own exit status.
namespace mailerr {
inline constexpr int NotStarted = -1; // not loaded, or xdg-email could not run to its end
inline constexpr int Refused = -2;    // the message cannot be handed over as it stands
} // namespace mailerr

class CMapi {
public:
    CMapi(); // loads
    virtual ~CMapi();
    CMapi(const CMapi&) = delete;
    CMapi& operator=(const CMapi&) = delete;

    // Looks for xdg-email on PATH; does nothing when already loaded. Without it the object
    // stays unloaded: the mail service is not installed.
    void LoadMapi();
    bool IsLoaded() const { return !m_program.empty(); }
    // The program found by LoadMapi, empty when unloaded.
    const std::string& GetProgram() const { return m_program; }

    // The program never opens a session, so there is nothing to log off.
    void Logoff();
    // Forgets the program (after Logoff); true when nothing is left loaded.
    bool UnloadMapi();
    // Names are resolved only within a session; without one this fails and names are used as
    // they are.
    bool ResolveName(const std::string& name, std::string* details);

    // Runs xdg-email --utf8 --subject S [--body B] --attach FILE... [--cc C]... [--bcc B]... TO
    // as an argument vector (never through a shell) and waits for it; true when it exited
    // with 0. Recipients are handed over as address texts only (see RecipientArguments), the
    // subject loses the characters the hand-over cannot carry, and an attachment whose path
    // holds one of them is refused, as is a message whose names do not match its paths.
    // Blocks until xdg-email returns: run it off the GUI thread.
    bool SendMail(const MailMessage& message);

    // 0 after a successful call; else xdg-email's exit status or one of mailerr.
    int GetLastError() const { return m_lastError; }
    // What xdg-email wrote on its error output, or why it could not run.
    const std::string& GetLastErrorText() const { return m_lastErrorText; }

private:
    void RecordFailure(int error, std::string text);

    std::string m_program;
    unsigned long m_session = 0; // never opened
    int m_lastError = 0;
    std::string m_lastErrorText;
};

// The argument vector SendMail runs for `message` with `program` as xdg-email.
std::vector<std::string> MailArguments(const std::string& program, const MailMessage& message);

} // namespace velmora
