// A desktop of the tests' own for the real xdg-email: a scratch home with its configuration
// and data folders, where a .desktop entry handles mailto: links with a stand-in mail program
// (the StandInMailer, behind a wrapper script named "thunderbird" or "mailer"). The
// environment variables xdg-email and xdg-open read are set while the object lives and put
// back afterwards, so the machine's own desktop and mail program never take part.
#pragma once

#include "posix/FileIo.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::test {

// Lets the real xdg-email run against a mail program that only records what it is given. The
// constructor builds the folder tree, the wrapper script and the mailto: registration, then points
// the process environment at them. Each mail sent after that leaves numbered files in the record
// folder, which Calls() reads back and Interpret() turns into recipients, subject and attachments.
// The environment belongs to the whole process, so objects whose lives overlap must end in the
// reverse order of their creation.
class ScratchMailDesktop {
public:
    enum class Mailer { Thunderbird, Generic };
    // Being a friend of the class that encloses the enum, this is found by argument-dependent
    // lookup, so gtest prints a name instead of a number.
    friend void PrintTo(Mailer mailer, std::ostream* os) {
        *os << (mailer == Mailer::Thunderbird ? "Thunderbird" : "Generic");
    }

    // One run of the stand-in: its arguments and copies of the files it would attach.
    struct Call {
        std::vector<std::string> args;
        std::vector<std::string> attachments; // contents, in order
        std::vector<std::string> missing;     // paths it could not read
    };

    explicit ScratchMailDesktop(Mailer mailer, int exitCode = 0) {
        m_root = CreateTempFolder("velmora-desktop-");
        EXPECT_FALSE(m_root.empty());
        // mkdir makes one level at a time, so "/data" has to come before "/data/applications".
        for (const char* sub : {"/home", "/config", "/data", "/data/applications", "/bin",
                                "/record", "/runtime", "/empty"})
            mkdir((m_root + sub).c_str(), 0700);
        const std::string program =
            m_root + "/bin/" + (mailer == Mailer::Thunderbird ? "thunderbird" : "mailer");
        Write(program, "#!/bin/sh\nVELMORA_STANDIN_RECORD='" + m_root +
                           "/record' VELMORA_STANDIN_EXIT=" + std::to_string(exitCode) +
                           " exec '" VELMORA_STANDIN_MAILER "' \"$@\"\n");
        chmod(program.c_str(), 0700);
        Write(m_root + "/data/applications/velmora-test-mail.desktop",
              "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" + program +
                  " %u\nMimeType=x-scheme-handler/mailto;\n");
        Write(m_root + "/config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/mailto=velmora-test-mail.desktop\n");

        Set("HOME", m_root + "/home");
        Set("XDG_CONFIG_HOME", m_root + "/config");
        Set("XDG_DATA_HOME", m_root + "/data");
        // An empty folder, not an unset variable: without a value the XDG rules fall back to
        // system folders such as /etc/xdg and /usr/share, and the machine's own handlers would
        // come in.
        Set("XDG_CONFIG_DIRS", m_root + "/empty");
        Set("XDG_DATA_DIRS", m_root + "/empty");
        Set("XDG_RUNTIME_DIR", m_root + "/runtime");
        Set("XDG_CURRENT_DESKTOP", "X-Generic");
        // xdg-open hands links to their handler only on a graphical display; the stand-in
        // never connects to it.
        if (!std::getenv("DISPLAY"))
            Set("DISPLAY", ":velmora-test");
        // Should the mailto: handler not be found, a fall-back to the browser then ends in a
        // failure instead of opening a real one.
        Set("BROWSER", "false");
        for (const char* name :
             {"MAILER", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
              "DESKTOP_SESSION", "DESKTOP", "LXQT_SESSION_CONFIG", "KDE_SESSION_VERSION"})
            Unset(name);
    }

    ~ScratchMailDesktop() {
        // A vector promises no order in which it destroys its elements, so they are taken off one
        // by one. If a name was set twice, its oldest value is then the one that remains.
        while (!m_environment.empty()) // last set, first put back
            m_environment.pop_back();
        RemoveTempPath(m_root);
    }

    ScratchMailDesktop(const ScratchMailDesktop&) = delete;
    ScratchMailDesktop& operator=(const ScratchMailDesktop&) = delete;

    // What a mail program makes of a call: the recipients, the subject and the number of
    // attachment items of the hand-over (each of which it would try to attach).
    struct Seen {
        std::vector<std::string> to;
        std::string subject;
        int attachmentItems = 0;
        std::vector<std::string> attachmentPaths;
    };
    static Seen Interpret(const Call& call) {
        Seen seen;
        // Splits at commas only and drops empty pieces: "a,,b" gives a and b, while "a;b" stays
        // one recipient.
        const auto addRecipients = [&seen](const std::string& list) {
            std::size_t begin = 0;
            for (;;) {
                const std::size_t end = list.find(',', begin);
                const std::string one = list.substr(begin, end - begin);
                if (!one.empty())
                    seen.to.push_back(one);
                if (end == std::string::npos)
                    break;
                begin = end + 1;
            }
        };
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            const std::string& arg = call.args[i];
            if (arg == "-compose" && i + 1 < call.args.size()) {
                // Items end at a comma outside quotes.
                std::vector<std::string> items(1);
                bool quoted = false;
                // The quotes stay in the items: to='a,b',subject=X%2CY gives to='a,b' and
                // subject=X%2CY.
                for (char c : call.args[i + 1]) {
                    if (c == '\'')
                        quoted = !quoted;
                    if (c == ',' && !quoted)
                        items.emplace_back();
                    else
                        items.back().push_back(c);
                }
                for (const std::string& item : items) {
                    if (item.rfind("to='", 0) == 0 && item.size() > 4)
                        addRecipients(item.substr(4, item.size() - 5));
                    else if (item.rfind("subject=", 0) == 0)
                        seen.subject = PercentDecoded(item.substr(8));
                    else if (item.rfind("attachment='", 0) == 0 && item.size() > 12) {
                        // A quote and comma let through in the subject would show up here as a
                        // second item, which is why the tests compare this count with 1.
                        ++seen.attachmentItems;
                        seen.attachmentPaths.push_back(item.substr(12, item.size() - 13));
                    }
                }
                ++i;
            } else if (arg.rfind("mailto:", 0) == 0) {
                const std::size_t query = arg.find('?');
                addRecipients(PercentDecoded(
                    arg.substr(7, query == std::string::npos ? std::string::npos : query - 7)));
                if (query == std::string::npos)
                    continue;
                std::string rest = arg.substr(query + 1);
                std::size_t begin = 0;
                for (;;) {
                    // Split first, decoded afterwards, so a %26 inside a value does not end the
                    // parameter.
                    const std::size_t end = rest.find('&', begin);
                    const std::string parameter = rest.substr(begin, end - begin);
                    if (parameter.rfind("to=", 0) == 0)
                        addRecipients(PercentDecoded(parameter.substr(3)));
                    else if (parameter.rfind("subject=", 0) == 0)
                        seen.subject = PercentDecoded(parameter.substr(8));
                    else if (parameter.rfind("attach=", 0) == 0) {
                        ++seen.attachmentItems;
                        seen.attachmentPaths.push_back(PercentDecoded(parameter.substr(7)));
                    }
                    if (end == std::string::npos)
                        break;
                    begin = end + 1;
                }
            }
        }
        return seen;
    }

    // Decodes in one pass: "%2541" becomes "%41", not "A". A "%" without two hex digits after it
    // is copied as it stands, so "50%" is unchanged. The casts are needed because isxdigit is
    // undefined for negative char values.
    static std::string PercentDecoded(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1])) &&
                std::isxdigit(uint8_t(text[i + 2]))) {
                out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(text[i]);
            }
        }
        return out;
    }

    // Makes PATH hold no xdg-email (nor anything else).
    void HideXdgEmail() { Set("PATH", m_root + "/empty"); }

    // The stand-in's runs so far, in order.
    std::vector<Call> Calls() const {
        std::vector<Call> calls;
        // Runs are numbered from 1, and the first number without an .args file ends the list.
        for (int n = 1;; ++n) {
            const std::string prefix = m_root + "/record/call-" + std::to_string(n);
            std::optional<std::string> args = Read(prefix + ".args");
            if (!args)
                return calls;
            Call call;
            std::size_t begin = 0;
            // Each argument ends with a NUL, so an empty one is kept as an empty string.
            for (std::size_t end; (end = args->find('\0', begin)) != std::string::npos;
                 begin = end + 1)
                call.args.push_back(args->substr(begin, end - begin));
            // Copies and unreadable paths share one numbering; the first number that has neither
            // ends the run's files.
            for (int k = 1;; ++k) {
                if (auto copy = Read(prefix + ".attach-" + std::to_string(k)))
                    call.attachments.push_back(*copy);
                else if (auto path = Read(prefix + ".missing-" + std::to_string(k)))
                    call.missing.push_back(*path);
                else
                    break;
            }
            calls.push_back(std::move(call));
        }
    }

    const std::string& Root() const { return m_root; }

private:
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::optional<std::string> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // No file and an empty file differ: a run without arguments still counts as a call.
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Set(const char* name, const std::string& value) {
        m_environment.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
    }
    void Unset(const char* name) {
        m_environment.push_back(std::make_unique<ScopedEnv>(name, nullptr));
    }

    std::string m_root;
    // One guard for each variable changed. Held by pointer, so a growing vector moves the pointers
    // and leaves the guards alone.
    std::vector<std::unique_ptr<ScopedEnv>> m_environment;
};

} // namespace velmora::test
