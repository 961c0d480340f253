// velmora-editor-screenshots FOLDER: renders the employee editor and its small windows with a
// demo employee into PNG files in FOLDER, one window each, for looking at the layout as a user
// would (run it under xvfb-run, once as it is and once with QT_SCALE_FACTOR=2).
#include "ChildDialog.h"
#include "ChildrenDialog.h"
#include "DaysHoursDialog.h"
#include "EmployeeEditorDialog.h"
#include "RemarkDialog.h"
#include "ScreenCapture.h"
#include "editing/DemoEmployee.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/Resources.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace velmora;

namespace {

QString g_folder;

void Save(QWidget* window, const char* name) {
    window->show();
    Settle();
    const QString path = g_folder + QLatin1Char('/') + QLatin1String(name) + ".png";
    if (!window->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s %dx%d\n", qPrintable(path), window->width(), window->height());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-editor-screenshots FOLDER\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    InitResources();
    MessageBoxHook::Enable(true); // the change of a new employee asks; answer Yes

    CSettingsFile settings; // every insurance in use
    const QString ini = g_folder + "/screenshots.ini";
    {
        QFile file(ini);
        file.open(QIODevice::WriteOnly);
        file.write("[Verzekeringen]\nPensioen=1\nANW-Hiaat=1\nWAO-Gat=1\nWAO-Excedent=1\n"
                   "Spaarloon=1\nPremiespaarregeling=1\nLevensloop=1\nZiektekosten=1\n"
                   "Ongevallen=1\n");
    }
    settings.SetFile(ini.toUtf8().constData());

    EmployeeEditorDialog view;
    view.SetEmployeeTable(test::DemoEmployee());
    view.SetChildrenTable(test::DemoChildren());
    view.SetEmployeeNumber(3);
    view.SetMutationAllowed(true);
    view.SetSettingsFile(&settings);
    Save(&view, "editor-view-algemeen");
    view.findChild<QTabWidget*>(QStringLiteral("werknemerTabs"))->setCurrentIndex(1);
    Save(&view, "editor-view-loonadm");
    view.hide();

    EmployeeEditorDialog
        change; // as "&Mutatie" opens it: the new version has no effective date yet
    CRecordTable next = test::DemoEmployee();
    next.SetValue(0, "Datum mutatie", u"");
    change.SetEmployeeTable(next);
    change.SetChildrenTable(test::DemoChildren());
    change.SetEmployeeNumber(3);
    change.SetEditable(true);
    change.SetMutationAllowed(true);
    change.SetSettingsFile(&settings);
    Save(&change, "editor-change-algemeen");
    change.findChild<QTabWidget*>(QStringLiteral("werknemerTabs"))->setCurrentIndex(1);
    Save(&change, "editor-change-loonadm");
    change.hide();

    EmployeeEditorDialog created; // a new employee: "&Nieuwe medewerker" checked, "!" beside it
    created.SetEmployeeTable(test::EmployeeTable({}));
    created.SetChildrenTable(test::ChildrenTable({}));
    created.SetEditable(true);
    created.SetMutationAllowed(true);
    created.SetNewEmployee(true);
    created.SetSettingsFile(&settings);
    Save(&created, "editor-new-algemeen");
    created.hide();

    ChildrenDialog children;
    children.SetChildrenTable(test::DemoChildren());
    children.SetEditable(true);
    Save(&children, "kinderen");
    children.hide();

    ChildDialog child;
    child.SetName(CUnicodeString("Pieter"));
    Save(&child, "kind");
    child.hide();

    DaysHoursDialog days;
    days.SetLabel(CUnicodeString(kFirstPeriodLabel));
    days.SetDays(CUnicodeString("12"));
    days.SetEditable(true);
    Save(&days, "dagen-uren");
    days.hide();

    RemarkDialog remark;
    remark.SetRemark(CUnicodeString("Werkt op vrijdag thuis.\nLoonbeslag tot 2008."));
    remark.SetEditable(true);
    Save(&remark, "opmerking");
    return 0;
}
