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
    void Preview(QObject* Sender, report::Report& Report);
    void Preview(QObject* Sender, const TCF_Preview7::Generator& Report);
    // The pages shown as they are built; the guard is released when the window closes, whether the
    // generation ended, was cancelled or failed.
    void Preview(QObject* Sender, const TCF_Preview7::Stepper& Report);

    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    void B_ConfiguraClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);
    void Visualiza1Click(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void DoVisualizaClick(QObject* Sender);
    void DoImprimeClick(QObject* Sender);

    // The printer of the window's print commands and of its printer setup.
    QPrinter& printer() { return m_printer; }

    ui::ClickButton* B_Visualiza;
    ui::ClickButton* B_Imprime;
    ui::ClickButton* B_Sair;
    QMenu* Print_PopupMenu;
    QPrintDialog* PrintDialog1 = nullptr;

protected:
    // Captures the handlers bound to the report buttons and puts the guarded dispatchers in
    // their place; runs once.
    void FormCreate();
    bool event(QEvent* event) override;

private:
    void guarded(const ui::ClickButton::Handler& handler, QObject* sender);
    void runPreview(const std::function<void(TCF_Preview7&)>& execute);
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                         void (TCF_Print_Form7::*handler)(QObject*));

    bool BotaoClicado = false;
    ui::ClickButton::Handler EventoVisualizaFilho;
    ui::ClickButton::Handler EventoImprimeFilho;
    bool m_created = false;
    QPrinter m_printer;
};

} // namespace r10::forms
