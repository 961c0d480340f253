// One employee's whole life, through the windows as a user clicks them: made in the editor,
// changed twice, its three versions in the history, two of them compared, a superseded one
// deleted, then the employee deleted; the database then passes velmora-db's check.
#include "AppTestSupport.h"
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "HistoryDialog.h"
#include "VersionDifferencesDialog.h"
#include "support/gui/ModalWindows.h"
#include "support/gui/Widgets.h"

#include "platform/qt/ControlIds.h"
#include "platform/qt/Resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace velmora {
namespace {

// The control `name` of `page`; null where the page has none.
template <class T> T* Named(const QWidget* page, const char* name) {
    return page->findChild<T*>(QString::fromLatin1(name));
}

// Types what a new employee needs into the general page, where the page has such a control.
void FillGeneralPage(EmployeeEditorDialog& editor) {
    QWidget* page = editor.General();
    if (!page)
        return;
    const std::pair<const char*, const char*> texts[] = {
        {"naamEdit", "Mulder"},          {"voorlettersEdit", "M."},
        {"voornaamEdit", "Maartje"},     {"adresEdit", "Dorpsstraat 1"},
        {"postcodeEdit", "1234 AB"},     {"woonplaatsEdit", "Utrecht"},
        {"sofinummerEdit", "123456782"}, {"salarisEdit", "3000"},
        {"parttimeEdit", "100"},         {"nationaliteitEdit", "Nederlandse"}};
    for (const auto& [name, text] : texts) {
        if (auto* edit = Named<QLineEdit>(page, name))
            edit->setText(QString::fromUtf8(text));
    }
    if (auto* man = Named<QAbstractButton>(page, "manRadio"))
        man->setChecked(true);
    if (auto* born = Named<QDateEdit>(page, "geboortedatumDate"))
        born->setDate(QDate(1980, 4, 12));
    if (auto* staat = Named<QComboBox>(page, "burgelijkeStaatCombo"))
        staat->setCurrentText("Ongehuwd");
    if (auto* contract = Named<QComboBox>(page, "contractCombo");
        contract && contract->currentText().isEmpty())
        contract->setCurrentText("Vast");
}

void Click(QWidget* window, int id) {
    auto* button = FindControlAs<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

void Click(QWidget* window, const char* name) {
    auto* button = test::Child<QAbstractButton>(window, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// The click happens once the caller has returned to the event loop.
void ClickLater(QWidget* window, int id) {
    auto* button = FindControlAs<QAbstractButton>(window, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void ClickLater(QWidget* window, const char* name) {
    auto* button = test::Child<QAbstractButton>(window, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void SelectRows(CRecordListView& list, const std::vector<int>& rows) {
    QTreeView* view = list.GetControl();
    view->selectionModel()->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

class EmployeeLifecycleTest : public test::AppWindowTest {};

TEST_F(EmployeeLifecycleTest, MadeChangedComparedPrunedAndDeletedThroughTheWindows) {
    CreateDatabase();
    WriteSettings("[Settings]\nLoonAdmin=0\n");
    MainWindow window;
    ASSERT_TRUE(window.Open());
    // The handlers run from a timer, which does not fire again while a handler runs: a click
    // that opens another window is queued, so that the handler has returned when it opens.
    test::ModalWindows dialogs;

    // "&Nieuw...": the editor in new mode, filled in and saved.
    dialogs.When(test::OfClass<EmployeeEditorDialog>(), [](QDialog* dialog) {
        auto& editor = static_cast<EmployeeEditorDialog&>(*dialog);
        FillGeneralPage(editor);
        Click(&editor, "bewarenButton");
    });
    Click(&window, "nieuwButton");
    ASSERT_EQ(dialogs.Pending(), 0);
    ASSERT_EQ(window.GetEmployeeList().GetRowCount(), 1);
    EXPECT_EQ(window.GetEmployeeList().GetSelectedCount(), 1);

    // Two changes: "&Bekijken...", "&Mutatie", another effective date, "&Bewaren".
    for (const QDate& date : {QDate(2024, 3, 1), QDate(2025, 7, 15)}) {
        dialogs.When(test::OfClass<EmployeeEditorDialog>(),
                     [](QDialog* view) { ClickLater(view, "mutatieButton"); });
        dialogs.When(test::OfClass<EmployeeEditorDialog>(), [date](QDialog* change) {
            auto* ingangsdatum = test::Child<QDateEdit>(change, "ingangsdatumDate");
            ASSERT_NE(ingangsdatum, nullptr);
            ingangsdatum->setDate(date);
            Click(change, "bewarenButton");
        });
        const bool first = date.year() == 2024;
        if (first)
            MessageBoxHook::PrepareAnswer(MsgAnswer::No);
        Click(&window, "bekijkenButton");
        // The first change asks whether the employee, made as new, is still new: no, it has
        // been sent. The second change is of an employee that is no longer new.
        const auto asked = MessageBoxHook::TakeShown();
        ASSERT_EQ(asked.size(), first ? 1u : 0u);
        if (first) {
            EXPECT_EQ(asked[0].caption, U16("Vraag"));
        }
        ASSERT_EQ(dialogs.Pending(), 0);
        EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 1);
        EXPECT_EQ(window.GetEmployeeList().GetFocusedIndex(), 0);
    }
    EXPECT_EQ(ColumnValues(window, "Datum mutatie"), std::vector<std::string>{"15-07-2025"});

    // "&Historie...": three versions; the two changes compared, then the first version deleted.
    int versions = 0, afterDelete = 0, differences = -1;
    HistoryDialog* history = nullptr;
    dialogs.When(test::OfClass<HistoryDialog>(), [&](HistoryDialog* dialog) {
        history = dialog;
        versions = history->GetList().GetRowCount();
        SelectRows(history->GetList(), {1, 2}); // the two changes
        ClickLater(history, "verschillenButton");
    });
    dialogs.When(test::OfClass<VersionDifferencesDialog>(), [&](VersionDifferencesDialog* dialog) {
        differences = dialog->DifferenceCount();
        Click(dialog, "sluitenButton");
        // Back in the history: the older superseded version deleted, then the window closed.
        QMetaObject::invokeMethod(
            history,
            [&] {
                SelectRows(history->GetList(), {0});
                MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
                Click(history, "wissenButton");
                afterDelete = history->GetList().GetRowCount();
                Click(history, "sluitenButton");
            },
            Qt::QueuedConnection);
    });
    Click(&window, "historieButton");
    ASSERT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(versions, 3);
    EXPECT_EQ(differences, 1); // "Datum mutatie"
    EXPECT_EQ(afterDelete, 2);

    // "&Wissen": both questions answered Yes.
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    MessageBoxHook::PrepareAnswer(MsgAnswer::Yes);
    Click(&window, "wissenButton");
    EXPECT_EQ(window.GetEmployeeList().GetRowCount(), 0);

    const auto shown = MessageBoxHook::TakeShown();
    ASSERT_EQ(shown.size(), 3u); // the history's question and the two of the delete
    EXPECT_EQ(shown[0].text, U16("Geselecteerde regel wissen?"));
    EXPECT_EQ(shown[1].text, U16("Geselecteerde werknemer wissen?"));

    window.CloseDatabase();
    EXPECT_EQ(test::RunProgramFile(VELMORA_DB_TOOL, {"check", m_program}), 0);
}

} // namespace
} // namespace velmora
