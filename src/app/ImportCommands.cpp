// The administrator's receiving commands: the drop window and the import. Compiled into the
// administrator's edition only.
#include "CZPH_ClientDlg.h"

#include "data/EmployeeStore.h"
#include "exchange/CDropDlg.h"
#include "exchange/CDropTarget.h"
#include "exchange/ImportMessages.h"
#include "exchange/ImportTransferFile.h"
#include "platform/qt/MessageBox.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora {

void CZPH_ClientDlg::CreateDropWindow() {
    if (m_dropWindow)
        return;
    auto* window = new CDropDlg(); // no parent: it stays when the main window is minimised
    if (!window->Create()) {
        delete window;
        ShowErrorBox(this, CUnicodeString(importmsg::DropWindowFailed));
        return;
    }
    m_dropWindow = window;
    // Centred at the top of the screen, at its standard size.
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
        const QRect area = display->geometry();
        window->move(area.left() + (area.width() - window->width()) / 2, area.top() + 1);
    }
    window->show();
    window->SetReady(true);

    if (!m_dropTarget)
        m_dropTarget = new CDropTarget(this);
    if (!m_dropTarget->Register(window, this)) {
        DestroyDropWindow();
        ShowErrorBox(this, CUnicodeString(importmsg::DropRegistrationFailed));
    }
}

void CZPH_ClientDlg::DestroyDropWindow() {
    if (m_dropTarget)
        m_dropTarget->Revoke();
    delete m_dropWindow.data();
    m_dropWindow = nullptr;
}

bool CZPH_ClientDlg::IsDropWindowVisible() const {
    return m_dropWindow && m_dropWindow->isVisible();
}

CDropDlg* CZPH_ClientDlg::GetDropWindow() const {
    return m_dropWindow.data();
}

void CZPH_ClientDlg::SetDropBusy() {
    if (m_dropTarget)
        m_dropTarget->SetEnabled(false);
    if (m_dropWindow)
        m_dropWindow->SetReady(false);
}

void CZPH_ClientDlg::SetDropReady() {
    if (m_dropTarget)
        m_dropTarget->SetEnabled(true);
    if (m_dropWindow)
        m_dropWindow->SetReady(true);
}

void CZPH_ClientDlg::OnImportWindow() {
    if (!m_dropWindow) {
        CreateDropWindow();
    } else if (m_dropWindow->isVisible()) {
        m_dropWindow->hide();
    } else {
        m_dropWindow->show(); // without taking the focus
    }
}

void CZPH_ClientDlg::OnImportFile() {
    ImportTransferFile();
}

void CZPH_ClientDlg::OnDropMessage() {
    if (m_dropTarget && m_dropTarget->GetPendingCount() > 0)
        ImportTransferFile();
}

void CZPH_ClientDlg::ImportTransferFile() {
    CEmployeeStore store(m_database, m_mainRecordset);
    const CSettingsFile settings = CSettingsFile::ProgramFile();
    ImportContext context;
    context.mainWindow = this;
    context.employeeList = &m_employeeList;
    context.store = &store;
    context.dropTarget = m_dropTarget;
    context.settings = &settings;
    context.setDropBusy = [this] { SetDropBusy(); };
    context.setDropReady = [this] { SetDropReady(); };
    context.refreshEmployeeList = [this] { RefreshEmployeeList(); };
    // The import compares with every stored employee, also those a search hides.
    context.storedEmployees = [this](CRecordTable* stored) {
        if (m_employeeList.GetRowCount() == m_employees.Count())
            return m_employeeList.GetAllRows(stored);
        CUnicodeStringArray names, shown;
        m_employeeList.GetColumnNames(&names, &shown);
        stored->Clear();
        stored->SetColumns(m_employees.FieldNames());
        stored->SetShownColumns(&shown);
        for (const CEmployeeRows::Row& row : m_employees.Rows()) {
            if (row && stored->AddRow(*row) < 0)
                return false;
        }
        return true;
    };
    velmora::ImportTransferFile(context);
}

} // namespace velmora
