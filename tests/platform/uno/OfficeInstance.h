// One headless LibreOffice for all tests of a test program: started on first use with a
// private profile in a temporary folder and a pipe of its own, ended when the program ends.
// The spreadsheet layer's default options point at it, so code under test that starts "the"
// spreadsheet program connects to this instance.
#pragma once

#include "platform/posix/Process.h"
#include "platform/uno/SpreadsheetApp.h"
#include "support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace velmora::test {

class OfficeInstance {
public:
    // The shared program, started when needed; null when this machine has none.
    static CSpreadsheetApp* Get() {
        static OfficeInstance instance;
        return instance.m_app && instance.m_app->IsStarted() ? instance.m_app.get() : nullptr;
    }

    ~OfficeInstance() {
        if (m_app) {
            m_app->Terminate();
            m_app.reset();
        }
        if (!m_profile.empty())
            RemoveTempPath(m_profile);
    }

private:
    OfficeInstance() {
        if (!CSpreadsheetApp::IsAvailable())
            return;
        m_profile = CreateTempFolder("velmora-office-");
        if (m_profile.empty())
            return;
        OfficeOptions& options = DefaultOfficeOptions();
        options.pipeName = "velmora_test_" + std::to_string(::getpid());
        options.arguments = {"--headless", "--invisible",
                             "-env:UserInstallation=file://" + m_profile};
        options.timeoutMilliseconds = 90000;
        m_app = std::make_unique<CSpreadsheetApp>();
        m_app->SetVisible(false);
        if (!m_app->Start(options)) {
            m_app.reset();
            return;
        }
        StartWatchdog(options.pipeName);
    }

    // LibreOffice outlives a test program that is killed (a crash, the test runner's time
    // limit) before it could end it. A small watchdog ends this program's instance, found by
    // its private pipe, once the program is gone.
    static void StartWatchdog(const std::string& pipe) {
        const std::string script =
            "exec </dev/null >/dev/null 2>&1; parent=" + std::to_string(::getpid()) +
            "; while kill -0 \"$parent\"; do sleep 1; done; for p in /proc/[0-9]*; do "
            "[ \"${p#/proc/}\" = \"$$\" ] && continue; "
            "tr '\\0' ' ' < \"$p/cmdline\" | grep -q 'soffice.bin.*pipe,name=" +
            pipe + ";' && kill \"${p#/proc/}\"; done";
        RunOptions options;
        options.wait = false;
        RunProgram({"sh", "-c", script}, options);
    }

    std::string m_profile;
    std::unique_ptr<CSpreadsheetApp> m_app;
};

} // namespace velmora::test

// Skips the test when no spreadsheet program can be driven here; otherwise `app` is it.
#define VELMORA_REQUIRE_OFFICE(app)                                                                \
    ::velmora::CSpreadsheetApp* app = ::velmora::test::OfficeInstance::Get();                      \
    if (!app)                                                                                      \
    GTEST_SKIP() << "no LibreOffice to drive in this build or on this machine"
