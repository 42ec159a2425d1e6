#pragma once

#include "forms/TCF_Global_Form7.h"
#include "forms/TCF_Preview7.h"
#include "platform/ui/ClickButton.h"

#include <QPrinter>

class QAction;
class QMenu;
class QPrintDialog;

namespace r10::forms {

// Base of every report-filter window: the commands Visualiza, Imprime and Sair, a printer-setup
// dialog, and a guard that lets one report command run at a time.
//
// A concrete window overrides B_VisualizaClick / B_ImprimeClick (calling the base hook first), or
// binds its own handler to B_Visualiza / B_Imprime with setOnClick in its constructor. Those
// bindings are captured by FormCreate when the window is first polished (before it is shown),
// and the buttons then run the guarded dispatchers.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget* parent = nullptr);

    // Shows the report in a preview window, modally; the window is released when it returns,
    // also when an error escapes from it.
    void Preview(report::Report& report);
    void Preview(const TCF_Preview7::Generator& generator);
    // The pages shown as they are built; the guard is released when the window closes, whether the
    // generation ended, was cancelled or failed.
    void Preview(const TCF_Preview7::Stepper& stepper);

    // The report commands' hooks: empty here; a derived window tells its commands apart by the
    // sender.
    virtual void B_VisualizaClick(QObject* sender);
    virtual void B_ImprimeClick(QObject* sender);
    void B_ConfiguraClick();
    void B_SairClick();
    void ToolButton6Click();
    void Visualiza1Click();
    void Imprime1Click();
    void Sair1Click();
    void DoVisualizaClick(QObject* sender);
    void DoImprimeClick(QObject* sender);

    // The printer of the window's print commands and of its printer setup.
    QPrinter& printer() { return m_printer; }

    ui::ClickButton* B_Visualiza;
    ui::ClickButton* B_Imprime;
    ui::ClickButton* B_Sair;
    QMenu* Print_PopupMenu;
    QPrintDialog* PrintDialog1 = nullptr;

protected:
    // Called with each preview window before it shows: a report window gives it what it has of
    // the report (its properties, its rows). Nothing here.
    virtual void preparePreview(TCF_Preview7& preview);
    // Captures the handlers bound to the report buttons and puts the guarded dispatchers in
    // their place; runs once.
    void FormCreate();
    bool event(QEvent* event) override;

private:
    void guarded(const ui::ClickButton::Handler& handler, QObject* sender);
    void runPreview(const std::function<void(TCF_Preview7&)>& execute);
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                         void (TCF_Print_Form7::*handler)());

    bool m_botaoClicado = false;
    ui::ClickButton::Handler m_eventoVisualizaFilho;
    ui::ClickButton::Handler m_eventoImprimeFilho;
    bool m_created = false;
    QPrinter m_printer;
};

} // namespace r10::forms
