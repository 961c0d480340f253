/*
 * Prepares a landscape, high-resolution QPrinter and lets the caller's function paint on it, after
 * the user accepts the print dialog or, with a hook path set, straight into a PDF file. The path
 * and the count of hook prints are shared by the whole process.
 */
#include "Printing.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace velmora {

namespace {

struct HookState {
    std::string path;
    int printed = 0;
};

HookState& Hook() {
    static HookState hook;
    return hook;
}

} // namespace

void PrintDialogHook::PrintToPdf(const std::string& path) {
    Hook().path = path;
    // Each new path starts its own count, and so does switching off.
    Hook().printed = 0;
}

int PrintDialogHook::PrintedCount() {
    return Hook().printed;
}

bool PrintWithDialog(QWidget* owner, const QString& documentName,
                     const std::function<bool(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // A list of many columns reads best across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!Hook().path.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Hook().path));
        // Counted before painting, so a document whose paint returns false counts too.
        ++Hook().printed;
        return paint(printer);
    }
    // The dialog writes the user's choices into this same printer, so it must be set up before and
    // painted on after.
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paint(printer);
}

} // namespace velmora
