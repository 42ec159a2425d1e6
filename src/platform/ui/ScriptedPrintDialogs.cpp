/*
 * Stands in for printers and print dialogs through the PrintDialogService hook: each dialog takes
 * the oldest answer queued by printTo.
 */
#include "platform/ui/ScriptedPrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace r10::ui {

ScriptedPrintDialogs::ScriptedPrintDialogs(const QStringList& printers) {
    PrintDialogService::setHook(PrintDialogService::Hook{
        printers, [this](QPrintDialog& dialog) {
            // Recorded before an answer is looked for, so cancelled dialogs are listed too.
            m_shown.append({dialog.minPage(), dialog.maxPage()});
            if (m_answers.isEmpty())
                return false;
            const Answer answer = m_answers.takeFirst();
            QPrinter* printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(answer.pdfFile);
            // The first page alone decides: 0 prints all pages, while 2 and 4 print pages 2 to 4.
            printer->setPrintRange(answer.fromPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
            printer->setFromTo(answer.fromPage, answer.toPage);
            return true;
        }});
}

ScriptedPrintDialogs::~ScriptedPrintDialogs() {
    PrintDialogService::setHook(std::nullopt);
}

void ScriptedPrintDialogs::printTo(const QString& pdfFile, int fromPage, int toPage) {
    m_answers.append({pdfFile, fromPage, toPage});
}

} // namespace r10::ui
