// The administrator's receiving commands: the drop window and the import.
#include "ServerEditionCommands.h"

#include "data/EmployeeStore.h"
#include "data/RecordTable.h"
#include "import/DropTarget.h"
#include "import/DropWindow.h"
#include "import/ImportMessages.h"
#include "import/ImportTransferFile.h"
#include "platform/qt/MessageBox.h"
#include "support/SettingsFile.h"
#include "widgets/RecordListView.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora {

void ServerEditionCommands::CreateDropWindow() {
    if (m_dropWindow)
        return;
    auto* window = new DropWindow(); // no parent: it stays when the main window is minimised
    // On failure m_dropWindow stays null, so a later ToggleDropWindow tries again from the start.
    if (!window->Create()) {
        delete window;
        ShowErrorBox(m_mainWindow.GetWindow(), CUnicodeString(importmsg::DropWindowFailed));
        return;
    }
    m_dropWindow = window;
    // Centred at the top of the screen, at its standard size.
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
        // On a screen 1920 wide that starts at 0,0 a window 100 wide goes to x = (1920 - 100) / 2
        // = 910, y = 1.
        const QRect area = display->geometry();
        window->move(area.left() + (area.width() - window->width()) / 2, area.top() + 1);
    }
    window->show();
    window->SetReady(true);

    if (!m_dropTarget)
        m_dropTarget = new DropTarget(m_mainWindow.GetWindow());
    // The import runs once the drag is over: queued behind the drop, on the main window.
    QPointer<QWidget> host = m_mainWindow.GetWindow();
    // `host` turns null when the main window is destroyed, so a late drop posts nothing; a call
    // already queued on that window is discarded by Qt together with it.
    const auto dropped = [this, host] {
        if (host)
            QMetaObject::invokeMethod(
                host, [this] { m_mainWindow.OnFileDropped(); }, Qt::QueuedConnection);
    };
    // A window that cannot take drops is not left on the screen.
    if (!m_dropTarget->Register(window, nullptr, dropped)) {
        DestroyDropWindow();
        ShowErrorBox(m_mainWindow.GetWindow(), CUnicodeString(importmsg::DropRegistrationFailed));
    }
}

// The target lets go of the window before the window is deleted. The target itself stays for the
// next CreateDropWindow, and a second call here finds a null pointer and deletes nothing.
void ServerEditionCommands::DestroyDropWindow() {
    if (m_dropTarget)
        m_dropTarget->Revoke();
    delete m_dropWindow.data();
    m_dropWindow = nullptr;
}

bool ServerEditionCommands::IsDropWindowVisible() const {
    return m_dropWindow && m_dropWindow->isVisible();
}

DropWindow* ServerEditionCommands::GetDropWindow() const {
    return m_dropWindow.data();
}

// No count is kept here: one SetDropReady follows any number of these calls.
void ServerEditionCommands::SetDropBusy() {
    if (m_dropTarget)
        m_dropTarget->SetEnabled(false);
    if (m_dropWindow)
        m_dropWindow->SetReady(false);
}

void ServerEditionCommands::SetDropReady() {
    if (m_dropTarget)
        m_dropTarget->SetEnabled(true);
    if (m_dropWindow)
        m_dropWindow->SetReady(true);
}

// Hiding neither deletes the window nor revokes its target, so showing it again needs no new
// registration.
void ServerEditionCommands::ToggleDropWindow() {
    if (!m_dropWindow) {
        CreateDropWindow();
    } else if (m_dropWindow->isVisible()) {
        m_dropWindow->hide();
    } else {
        m_dropWindow->show(); // without taking the focus
    }
}

void ServerEditionCommands::ImportFile() {
    ImportTransferFile();
}

void ServerEditionCommands::ImportDroppedFile() {
    // With nothing pending, the queued call from a drop ends without starting an import.
    if (m_dropTarget && m_dropTarget->GetPendingCount() > 0)
        ImportTransferFile();
}

void ServerEditionCommands::ImportTransferFile() {
    CRecordListView& employeeList = m_mainWindow.GetEmployeeList();
    CEmployeeStore store(m_mainWindow.GetDatabase(), m_mainWindow.GetMainRecordset());
    const CSettingsFile settings = CSettingsFile::ProgramFile();
    // Points to locals of this function and its callbacks use this object, so it must not be used
    // after the import below has returned.
    ImportContext context;
    context.mainWindow = m_mainWindow.GetWindow();
    context.employeeList = &employeeList;
    context.store = &store;
    context.dropTarget = m_dropTarget;
    context.settings = &settings;
    context.setDropBusy = [this] { SetDropBusy(); };
    context.setDropReady = [this] { SetDropReady(); };
    context.refreshEmployeeList = [this] { m_mainWindow.RefreshEmployeeList(); };
    // The import compares with every stored employee, also those a search hides.
    context.storedEmployees = [this](CRecordTable* stored) {
        return m_mainWindow.GetStoredEmployees(stored);
    };
    // Qualified, because inside the class the plain name means this method, which takes no
    // arguments.
    velmora::ImportTransferFile(context);
}

} // namespace velmora
