/*
 * Keeps the user informed during long work on the user-interface thread and lets them stop it. The
 * window is shown without an event loop of its own, so the caller's work goes on; each new text
 * also handles the waiting events. A cancel heard there only sets a flag, which the loop reads
 * before the next step.
 */
#include "forms/ProgressWindow.h"

#include "platform/report/fill/FillRun.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace r10::forms {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent)
    , L_Progresso(new QLabel(this))
    , B_Cancela(new ui::ClickButton(QStringLiteral("B_Cancela"), QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setWindowModality(Qt::ApplicationModal);
    L_Progresso->setObjectName(QStringLiteral("L_Progresso"));
    L_Progresso->setMinimumWidth(260);
    B_Cancela->setToolTip(QStringLiteral("Parar (Esc)"));
    B_Cancela->setOnClick([this](QObject*) { reject(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(L_Progresso, 1);
    layout->addWidget(B_Cancela);
}

// QDialog::reject is not called, so the window stays open while the current piece ends.
void ProgressWindow::reject() {
    // The work stops at the end of its current piece; its caller then closes the window.
    m_cancelled = true;
    B_Cancela->setEnabled(false);
}

void ProgressWindow::tell(const QString& text) {
    L_Progresso->setText(text);
    if (!isVisible())
        show();
    // A click on Cancelar is delivered inside this call; without it the label would not be redrawn
    // either.
    QCoreApplication::processEvents();
}

bool ProgressWindow::run(const std::function<bool()>& step, const std::function<QString()>& text) {
    tell(text());
    while (!m_cancelled) {
        // A cancel during the last telling wins even if no work was left, since the flag is read
        // before step can report the end.
        if (!step())
            return true;
        tell(text());
    }
    return false;
}

bool ProgressWindow::fill(report::FillRun& fillRun) {
    return run([&fillRun] { return fillRun.step(); },
               [&fillRun] { return generatingText(fillRun.completedPages()); });
}

QString ProgressWindow::generatingText(int completedPages) {
    return QStringLiteral("Gerando página %1…").arg(completedPages + 1);
}

QString ProgressWindow::pagesText(int pages) {
    return pages == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(pages);
}

} // namespace r10::forms
