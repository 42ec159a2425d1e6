#pragma once

#include "platform/ui/PrintDialogService.h"

#include <QVector>

namespace r10::ui {

// For tests: while alive, reports the given printers as installed and answers every print dialog
// as scripted: cancel, or print a page range into a PDF file in place of the printer. Without a
// script a dialog is cancelled.
class ScriptedPrintDialogs {
public:
    explicit ScriptedPrintDialogs(const QStringList& printers = {QStringLiteral("Impressora de teste")});
    ~ScriptedPrintDialogs();
    ScriptedPrintDialogs(const ScriptedPrintDialogs&) = delete;
    ScriptedPrintDialogs& operator=(const ScriptedPrintDialogs&) = delete;

    // The next dialog prints pages fromPage..toPage (0, 0: all) into pdfFile.
    void printTo(const QString& pdfFile, int fromPage = 0, int toPage = 0);

    // The page limits each dialog offered, in order.
    struct Shown {
        int minPage;
        int maxPage;
    };
    const QVector<Shown>& shown() const { return m_shown; }

private:
    struct Answer {
        QString pdfFile;
        int fromPage;
        int toPage;
    };
    QVector<Shown> m_shown;
    QVector<Answer> m_answers;
};

} // namespace r10::ui
