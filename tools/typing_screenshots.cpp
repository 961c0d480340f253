// velmora-typing-screenshots FOLDER: the editor as a user types in it, saved as PNG files of
// the screen: a birth date typed as "17-03-1990", the question before storing a birth date of
// today, and the question before closing with changes (run it under xvfb-run, with a window
// manager for the title bars).
#include "EmployeeEditorDialog.h"
#include "GeneralPage.h"
#include "ScreenCapture.h"
#include "editing/DemoEmployee.h"
#include "platform/qt/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace velmora;

namespace {

QString g_folder;

// Types into the field that has the focus, as the keyboard does.
void Type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    Settle();
}

void TypeDate(EmployeeEditorDialog& editor, const QString& date) {
    QWidget* field = editor.General()->findChild<QWidget*>(QStringLiteral("geboortedatumDate"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type(date);
}

// Once the question shows: saves the screen as `name` and answers "Nee".
void AnswerNoAfterShot(const char* name) {
    QTimer::singleShot(400, [name] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        SaveScreen(g_folder, name);
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-typing-screenshots FOLDER\n");
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    InitResources();
    const CSettingsFile settings;

    EmployeeEditorDialog editor;
    editor.SetEmployeeTable(test::DemoEmployee());
    editor.SetChildrenTable(test::DemoChildren());
    editor.SetEmployeeNumber(3);
    editor.SetEditable(true);
    editor.SetMutationAllowed(true);
    editor.SetDaysHoursFeature(false);
    editor.SetSettingsFile(&settings);
    editor.show();
    editor.activateWindow();
    if (!QTest::qWaitForWindowActive(&editor))
        std::fprintf(stderr, "the editor did not become active\n");

    TypeDate(editor, QStringLiteral("17-03-1990"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    SaveScreen(g_folder, "geboortedatum-getypt");

    TypeDate(editor, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    AnswerNoAfterShot("controle-vraag");
    editor.Save();

    AnswerNoAfterShot("wijzigingen-vraag");
    editor.reject();
    Settle();
    return 0;
}
