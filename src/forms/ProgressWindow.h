#pragma once

#include "platform/ui/ClickButton.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace r10::report {
class FillRun;
}

namespace r10::forms {

// A small modal window over a report window while long work runs on the user-interface thread:
// what is being done ("Gerando página 12…", "Imprimindo página 3 de 40…") and Cancelar, which Esc
// and closing the window press too. The work runs a piece at a time; between pieces the window's
// events run, so that it is drawn and hears Cancelar. Shown by the first text it is given.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent);

    // Shows text and lets the pending events run.
    void tell(const QString& text);
    bool cancelled() const { return m_cancelled; }

    // Runs step until it returns false (true: done) or until the user cancels (false), telling
    // text() before the first step and after each one. Errors of step propagate.
    bool run(const std::function<bool()>& step, const std::function<QString()>& text);
    // Runs a fill to its end, telling the page being built; false when the user cancelled.
    bool fill(report::FillRun& fillRun);

    // What a fill is doing: "Gerando página N…", the page after the last one completed.
    static QString generatingText(int completedPages);
    // "1 página" or "N páginas", as the report windows count pages.
    static QString pagesText(int pages);

    QLabel* L_Progresso = nullptr;
    ui::ClickButton* B_Cancela = nullptr;

public slots:
    void reject() override;

private:
    bool m_cancelled = false;
};

} // namespace r10::forms
