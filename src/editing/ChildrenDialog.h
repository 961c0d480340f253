// The children window ("Kinderen"): the children of one employee version in a
// list, with commands to add, change and delete them. It works on its own copy of the children
// table; after the window closed with Accepted, ChildrenTable() holds the list's rows in list
// order and the caller takes it over. Nothing here touches the database.
#pragma once

#include "data/RecordTable.h"
#include "widgets/ControlWrappers.h"
#include "widgets/RecordListView.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ChildrenDialog;
}

namespace velmora {

class ChildrenDialog : public QDialog {
public:
    explicit ChildrenDialog(QWidget* parent = nullptr);
    ~ChildrenDialog() override;

    // Inputs, before exec(). The table is copied in; the caller keeps its own.
    void SetChildrenTable(const CRecordTable& children);
    // The version's "ID_Aangever", given to each added child until the store replaces it.
    void SetEmployeeNumber(long long number) { m_employeeNumber = number; }
    void SetEditable(bool editable);

    // Output, meaningful after exec() == Accepted.
    const CRecordTable& ChildrenTable() const { return m_children; }
    // Whether a child was added, changed or deleted.
    bool HasChanges() const { return m_changed; }

    // The commands, also for tests.
    void OnToevoegen();
    void OnAanpassen();
    void OnWissen();
    // "&Bewaren" and Enter: closes with Accepted when the children may be kept.
    void accept() override;

    CRecordListView& GetList() { return m_list; }

    // Escape, "&Annuleren" and the close box: after a change, only when the user agrees.
    void reject() override;

private:
    void UpdateButtons();
    int SelectedIndex() const;

    std::unique_ptr<Ui::ChildrenDialog> m_ui;
    CRecordListView m_list;
    Button m_addButton;
    Button m_changeButton;
    Button m_deleteButton;
    Button m_okButton;
    Button m_cancelButton;
    CRecordTable m_children;
    long long m_employeeNumber = 0;
    bool m_editable = false;
    bool m_changed = false;
};

} // namespace velmora
