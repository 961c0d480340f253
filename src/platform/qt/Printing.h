// The one way the program prints a document of its own: Qt's print dialog (the CUPS printers
// and "Print to PDF"), then the caller draws the pages on the chosen printer. Tests print into
// a PDF file instead of asking.
#pragma once

#include <QString>
#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace velmora {

// Shows the print dialog over `owner` for a document called `documentName` (the name the
// print queue shows) and, when the user prints, hands the printer to `paint`, which draws
// every page. Returns what `paint` returned; false when the user cancelled.
bool PrintWithDialog(QWidget* owner, const QString& documentName,
                     const std::function<bool(QPrinter&)>& paint);

// Test hook: while a path is set, PrintWithDialog shows no dialog and prints into a PDF file
// at that path; an empty path switches the hook off. PrintedCount() tells how many documents
// went to the hook since it was set.
class PrintDialogHook {
public:
    static void PrintToPdf(const std::string& path);
    static int PrintedCount();
};

} // namespace velmora
