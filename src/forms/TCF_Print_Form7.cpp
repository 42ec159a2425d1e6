#include "forms/TCF_Print_Form7.h"

#include "platform/core/Error.h"
#include "platform/ui/Handler.h"
#include "platform/ui/PrintDialogService.h"
#include "platform/ui/ToolBarPanel.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace r10::forms {

namespace {
const QSize ButtonSize(65, 26);
}

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent)
    : TCF_Global_Form7(parent)
    , B_Visualiza(toolBarPanel()->addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                            QStringLiteral("Exibir o relatório em vídeo"), ButtonSize))
    , B_Imprime(toolBarPanel()->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                          QStringLiteral("Imprimir o relatório"), ButtonSize))
    , B_Sair(nullptr)
    , Print_PopupMenu(new QMenu(this)) {
    // After the constructor's members: the dialog keeps a pointer to m_printer.
    PrintDialog1 = new QPrintDialog(&m_printer, this);
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setClientSize(481, 199);

    toolBarPanel()->addGap(QStringLiteral("Template_Separator2"), 8);
    B_Sair = toolBarPanel()->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                       QStringLiteral("Fechar a janela"), ButtonSize);

    // The names a window definition would bind; virtual calls reach the most-derived handler.
    B_Visualiza->setOnClick([this](QObject* sender) { B_VisualizaClick(sender); });
    B_Imprime->setOnClick([this](QObject* sender) { B_ImprimeClick(sender); });
    B_Sair->setOnClick([this](QObject*) { B_SairClick(); });

    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);

    // Built but not assigned to the window: its shortcuts act only where a derived window adds
    // these actions to itself.
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    addMenuItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                QKeySequence(Qt::CTRL | Qt::Key_I), &TCF_Print_Form7::Visualiza1Click);
    addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                &TCF_Print_Form7::Imprime1Click);
    Print_PopupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    addMenuItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                &TCF_Print_Form7::Sair1Click);
}

QAction* TCF_Print_Form7::addMenuItem(const QString& name, const QString& caption,
                                      const QKeySequence& shortcut, void (TCF_Print_Form7::*handler)()) {
    QAction* action = Print_PopupMenu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this,
            [this, handler] { ui::runHandler(this, [&] { (this->*handler)(); }); });
    return action;
}

bool TCF_Print_Form7::event(QEvent* event) {
    // Polish comes after the derived constructors have bound their handlers and before the
    // window is first shown.
    if (event->type() == QEvent::Polish)
        FormCreate();
    return TCF_Global_Form7::event(event);
}

void TCF_Print_Form7::FormCreate() {
    if (m_created)
        return;
    m_created = true;
    m_eventoVisualizaFilho = B_Visualiza->onClick();
    m_eventoImprimeFilho = B_Imprime->onClick();
    B_Visualiza->setOnClick([this](QObject* sender) { DoVisualizaClick(sender); });
    B_Imprime->setOnClick([this](QObject* sender) { DoImprimeClick(sender); });
    m_botaoClicado = false;
}

void TCF_Print_Form7::Preview(report::Report& report) {
    runPreview([&report](TCF_Preview7& preview) { preview.Execute(report); });
}

void TCF_Print_Form7::Preview(const TCF_Preview7::Generator& generator) {
    runPreview([&generator](TCF_Preview7& preview) { preview.Execute(generator); });
}

void TCF_Print_Form7::Preview(const TCF_Preview7::Stepper& stepper) {
    runPreview([&stepper](TCF_Preview7& preview) { preview.Execute(stepper); });
}

void TCF_Print_Form7::runPreview(const std::function<void(TCF_Preview7&)>& execute) {
    auto* preview = new TCF_Preview7(this);
    // Deferred: the window may still have events of its own pending.
    const auto release = qScopeGuard([preview] { preview->deleteLater(); });
    preparePreview(*preview);
    execute(*preview);
}

void TCF_Print_Form7::preparePreview(TCF_Preview7&) {}

void TCF_Print_Form7::B_VisualizaClick(QObject*) {}

void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::B_ConfiguraClick() {
    // Only the printer settings change; the answer is of no use here.
    ui::PrintDialogService::exec(*PrintDialog1);
}

void TCF_Print_Form7::B_SairClick() {
    close();
}

void TCF_Print_Form7::ToolButton6Click() {
    close();
}

void TCF_Print_Form7::Visualiza1Click() {
    B_Visualiza->performClick();
}

void TCF_Print_Form7::Imprime1Click() {
    B_Imprime->performClick();
}

void TCF_Print_Form7::Sair1Click() {
    B_Sair->performClick();
}

void TCF_Print_Form7::DoVisualizaClick(QObject* sender) {
    guarded(m_eventoVisualizaFilho, sender);
}

void TCF_Print_Form7::DoImprimeClick(QObject* sender) {
    guarded(m_eventoImprimeFilho, sender);
}

void TCF_Print_Form7::guarded(const ui::ClickButton::Handler& handler, QObject* sender) {
    // Taking the focus away first runs the leave handler (field validation) of the control.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // A click delivered by message processing while a command runs (its queries, its preview).
    if (m_botaoClicado)
        throw SilentAbort();
    const QScopedValueRollback running(m_botaoClicado, true);
    if (handler)
        handler(sender);
}

} // namespace r10::forms
