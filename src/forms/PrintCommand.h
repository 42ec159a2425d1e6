#pragma once

#include "platform/report/page/Document.h"

#include <QString>

class QPrinter;
class QWidget;

namespace r10::forms {

// The print command of the report windows (the filter window's Imprime and the preview's): the
// print dialog with printer, copies and page range over the document's pages, then the pages on
// the printer chosen. Dialogs go through ui::PrintDialogService.
class PrintCommand {
public:
    // Where Imprime was chosen: the message for a computer without printers says what else to do.
    enum class From { FilterWindow, Preview };

    // Throws r10::UserError when no printer is installed; called before the report is generated.
    static void requirePrinter(From from);

    // Shows the print dialog over parent for document on printer. Cancel prints nothing and returns
    // an empty text; otherwise the pages are printed, with a ProgressWindow whose Cancelar stops
    // before the page it names, and the text says where they went (or how far they got). Throws
    // r10::UserError for a document without pages, r10::Error when printing cannot start.
    static QString print(QWidget* parent, const report::Document& document, QPrinter& printer);
};

} // namespace r10::forms
