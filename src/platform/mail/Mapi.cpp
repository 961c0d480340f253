/*
 * Builds the argument vector for one mail, runs it and keeps the outcome for later queries. A
 * found program path is what marks the object as loaded; SendMail checks this and the message
 * before MailArguments builds anything, and its failures go through RecordFailure. A successful
 * run clears the previous error.
 */
#include "Mapi.h"

#include "MailText.h"
#include "posix/Process.h"

namespace velmora {

namespace {

constexpr char kMailProgram[] = "xdg-email";

} // namespace

std::vector<std::string> MailArguments(const std::string& program, const MailMessage& message) {
    std::vector<std::string> argv{program, "--utf8"};
    // xdg-email refuses an option without its text, so empty ones are left out.
    const std::string subject = MailSafeText(message.subject);
    if (!subject.empty())
        argv.insert(argv.end(), {"--subject", subject});
    if (!message.body.empty())
        argv.insert(argv.end(), {"--body", message.body});
    for (const std::string& path : message.attachmentPaths)
        argv.insert(argv.end(), {"--attach", path});
    for (const auto& [option, list] : {std::pair{"--cc", &message.cc}, {"--bcc", &message.bcc}}) {
        // Each address follows its own option, so two cc entries give --cc twice, and an empty
        // entry gives nothing rather than an option without its value.
        for (const std::string& address : *list) {
            if (!address.empty())
                argv.insert(argv.end(), {option, address});
        }
    }
    for (const std::string& address : message.to) {
        const std::vector<std::string> args = RecipientArguments(address);
        argv.insert(argv.end(), args.begin(), args.end());
    }
    return argv;
}

CMapi::CMapi() {
    LoadMapi();
}

CMapi::~CMapi() {
    UnloadMapi();
}

void CMapi::LoadMapi() {
    if (IsLoaded())
        return;
    m_program = FindProgram(kMailProgram);
}

void CMapi::Logoff() {
    if (!IsLoaded() || m_session == 0)
        return;
    m_session = 0;
    m_lastError = 0;
}

bool CMapi::UnloadMapi() {
    if (!IsLoaded())
        return true;
    Logoff();
    m_program.clear();
    return true;
}

bool CMapi::ResolveName(const std::string& name, std::string* details) {
    if (!IsLoaded() || m_session == 0 || name.empty())
        return false;
    if (details)
        *details = name;
    return true;
}

void CMapi::RecordFailure(int error, std::string text) {
    m_lastError = error;
    m_lastErrorText = std::move(text);
}

bool CMapi::SendMail(const MailMessage& message) {
    if (!IsLoaded()) {
        RecordFailure(mailerr::NotStarted, "xdg-email is not loaded");
        return false;
    }
    // Only the number of names is checked; the names themselves do not reach the argument vector.
    if (!message.attachmentNames.empty() &&
        message.attachmentNames.size() != message.attachmentPaths.size()) {
        RecordFailure(mailerr::Refused, "attachment names and paths differ in number");
        return false;
    }
    // The path reaches the mail program whole, so all of it must be plain text.
    for (const std::string& path : message.attachmentPaths) {
        // One unsuitable path refuses the whole mail before anything runs. A path cannot be
        // altered as the subject is, since it has to name the existing file.
        if (path.empty() || !IsMailSafeText(path)) {
            RecordFailure(mailerr::Refused,
                          "attachment path cannot be handed over: " + MailSafeText(path));
            return false;
        }
    }
    const ProcessResult result = RunProgram(MailArguments(m_program, message));
    if (result.Succeeded()) {
        m_lastError = 0;
        m_lastErrorText.clear();
        return true;
    }
    // A positive exit status is passed on as it is, so 3 is recorded as 3. A program that did not
    // start, ran out of time or failed without a positive status is recorded as -1.
    const int error = result.started && !result.timedOut && result.exitCode > 0
                          ? result.exitCode
                          : mailerr::NotStarted;
    RecordFailure(error, result.errorOutput);
    return false;
}

} // namespace velmora
