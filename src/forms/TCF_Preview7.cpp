#include "forms/TCF_Preview7.h"

#include "forms/PageThumbnailModel.h"
#include "forms/PrintCommand.h"
#include "forms/ReportViewer.h"
#include "platform/report/definition/Report.h"
#include "platform/report/fill/ReportFiller.h"
#include "platform/ui/Handler.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace r10::forms {

namespace {
constexpr int PageKeySteps = 10;

QFrame* loweredGroup(const QString& name, const QString& labelName, const QString& caption, QLabel*& label,
                     QWidget* parent) {
    auto* group = new QFrame(parent);
    group->setObjectName(name);
    group->setFrameShape(QFrame::StyledPanel);
    group->setFrameShadow(QFrame::Sunken);
    label = new QLabel(caption, group);
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(label);
    return group;
}

ui::ClickButton* pictureButton(const QString& name, const QString& caption, const QString& hint, QSize size,
                               QWidget* parent) {
    auto* button = new ui::ClickButton(name, caption, parent);
    button->setToolTip(hint);
    button->setFixedSize(size);
    return button;
}
} // namespace

TCF_Preview7::TCF_Preview7(QWidget* parent)
    : QDialog(parent)
    , ToolBar1(new QFrame(this))
    , ppViewer1(new ReportViewer(this))
    , Panel1(new QFrame(this))
    , PopupMenu1(new QMenu(this))
    , m_thumbnails(new PageThumbnailModel(this)) {
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(941, 658);

    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameShape(QFrame::NoFrame);
    const QSize bigButton(65, 50);
    B_Sair = pictureButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), bigButton, ToolBar1);
    B_Imprime = pictureButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), bigButton, ToolBar1);
    B_Sair->setOnClick([this](QObject* sender) { B_SairClick(sender); });
    B_Imprime->setOnClick([this](QObject* sender) { B_ImprimeClick(sender); });
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* holder = new QWidget(ToolBar1);
    holder->setObjectName(QStringLiteral("Panel4"));

    Panel2 = loweredGroup(QStringLiteral("Panel2"), QStringLiteral("Label2"), QStringLiteral("Paginação"),
                          Label2, holder);
    const QSize smallButton(25, 25);
    SpeedButton3 = pictureButton(QStringLiteral("SpeedButton3"), QStringLiteral("|◀"),
                                 QStringLiteral("Primeira página"), smallButton, Panel2);
    SpeedButton4 = pictureButton(QStringLiteral("SpeedButton4"), QStringLiteral("◀"),
                                 QStringLiteral("Página anterior"), smallButton, Panel2);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setPointSize(10);
    pageFont.setBold(true);
    NumEdit1->setFont(pageFont);
    NumEdit1->setFixedWidth(70);
    SpeedButton5 = pictureButton(QStringLiteral("SpeedButton5"), QStringLiteral("▶"),
                                 QStringLiteral("Próxima página"), smallButton, Panel2);
    SpeedButton6 = pictureButton(QStringLiteral("SpeedButton6"), QStringLiteral("▶|"),
                                 QStringLiteral("Última página"), smallButton, Panel2);
    SpeedButton3->setOnClick([this](QObject*) { ppViewer1->firstPage(); });
    SpeedButton4->setOnClick([this](QObject*) { ppViewer1->priorPage(); });
    SpeedButton5->setOnClick([this](QObject*) { ppViewer1->nextPage(); });
    SpeedButton6->setOnClick([this](QObject*) { ppViewer1->lastPage(); });
    auto* paging = new QHBoxLayout;
    paging->setSpacing(1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        paging->addWidget(w);
    static_cast<QVBoxLayout*>(Panel2->layout())->addLayout(paging);

    Panel3 = loweredGroup(QStringLiteral("Panel3"), QStringLiteral("Label3"), QStringLiteral("Zoom"), Label3,
                          holder);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const char* entry : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                              "75%", "100%", "150%"})
        AdrockComboBox1->addItem(QString::fromUtf8(entry));
    Panel3->layout()->addWidget(AdrockComboBox1);

    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(Panel2);
    holderLayout->addWidget(Panel3);
    auto* toolLayout = new QHBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(2, 2, 2, 2);
    toolLayout->addWidget(B_Sair);
    toolLayout->addWidget(B_Imprime);
    toolLayout->addWidget(divider);
    toolLayout->addWidget(holder);
    toolLayout->addStretch();
    auto* toolLine = new QFrame(this);
    toolLine->setObjectName(QStringLiteral("ToolBar1Line"));
    toolLine->setFrameShape(QFrame::HLine);
    toolLine->setFrameShadow(QFrame::Sunken);

    lvMiniaturas = new QListView(this);
    lvMiniaturas->setObjectName(QStringLiteral("lvMiniaturas"));
    lvMiniaturas->setModel(m_thumbnails);
    lvMiniaturas->setFocusPolicy(Qt::NoFocus);
    lvMiniaturas->setUniformItemSizes(true);
    lvMiniaturas->setIconSize(QSize(PageThumbnailModel::Width, PageThumbnailModel::Width));
    lvMiniaturas->setFixedWidth(PageThumbnailModel::Width + 40);
    lvMiniaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(lvMiniaturas, &QListView::clicked, this,
            [this](const QModelIndex& index) { ppViewer1->gotoPage(index.row() + 1); });

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    auto* pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(lvMiniaturas);
    pages->addWidget(ppViewer1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(toolLine);
    layout->addLayout(pages, 1);
    layout->addWidget(Panel1);

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                           QKeySequence(Qt::CTRL | Qt::Key_P), [this] { B_Imprime->performClick(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = addMenuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                               QKeySequence(Qt::CTRL | Qt::Key_G), [this] { NumEdit1->setFocus(); });
    Zoom1 = addMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                        [this] { AdrockComboBox1->setFocus(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                        [this] { B_Sair->performClick(); });
    // Assigned to the window: its shortcuts work whatever control has the focus.
    addActions(PopupMenu1->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The page field is the first control to take the focus, so that entering it generates the report.
    setTabOrder(NumEdit1, AdrockComboBox1);
    NumEdit1->installEventFilter(this);
    connect(NumEdit1, &TNumEdit::entered, this,
            [this] { ui::runHandler(this, [this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { ui::runHandler(this, [this] { NumEdit1Exit(); }); });
    connect(NumEdit1, &TNumEdit::keyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        ui::runHandler(this, [&] { NumEdit1KeyDown(key, modifiers); });
    });
    connect(AdrockComboBox1, &QComboBox::activated, this,
            [this] { ui::runHandler(this, [this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
}

QAction* TCF_Preview7::addMenuItem(const QString& name, const QString& caption, const QKeySequence& key,
                                   const std::function<void()>& action) {
    QAction* item = PopupMenu1->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, [this, action] { ui::runHandler(this, action); });
    return item;
}

void TCF_Preview7::Execute(Generator Report) {
    m_generate = std::move(Report);
    // Restored, the window comes back centred on the host's screen; maximised, it fills that screen.
    ui::centreOnHostScreen(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::Execute(report::Report& Report) {
    Execute([&Report] { return report::ReportFiller().fill(Report); });
}

void TCF_Preview7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
    // The window's menu keys win over the page field's own (Ctrl+Z is its undo).
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* item : PopupMenu1->actions()) {
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::FormShow() {
    Executed = false;
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus();
}

void TCF_Preview7::generate() {
    ui::WaitCursor wait;
    ppViewer1->setStatus(QStringLiteral("Gerando o relatório..."));
    report::Document document = m_generate ? m_generate() : report::Document();
    ppViewer1->setDocument(std::move(document));
    m_thumbnails->setDocument(&ppViewer1->document());
}

void TCF_Preview7::NumEdit1Enter() {
    if (Executed)
        return;
    generate();
    Executed = true;
}

void TCF_Preview7::NumEdit1Exit() {
    ppViewer1->gotoPage(QString::number(NumEdit1->Value(), 'f', 0).toInt());
    // A number beyond the pages leaves the viewer where it was, or on the first or last page:
    // the field shows the page actually shown.
    if (ppViewer1->absolutePageNo() > 0)
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TCF_Preview7::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    const bool onlyCtrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_PageDown:
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + PageKeySteps * vertical->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - PageKeySteps * vertical->singleStep());
        } else {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        }
        break;
    case Qt::Key_Home:
        if (onlyCtrl)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_End:
        if (onlyCtrl)
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    default:
        break;
    }
}

void TCF_Preview7::AdrockComboBox1Change() {
    const QString entry = AdrockComboBox1->currentText();
    if (entry == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    else if (entry == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    else if (entry == QLatin1String("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QString(entry).remove(QLatin1Char('%')).toInt());
    NumEdit1->setFocus();
}

void TCF_Preview7::ppViewer1PageChange() {
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    lvMiniaturas->setCurrentIndex(m_thumbnails->index(ppViewer1->absolutePageNo() - 1));
}

void TCF_Preview7::ppViewer1StatusChange() {
    L_Status->setText(ppViewer1->status());
}

void TCF_Preview7::B_ImprimeClick(QObject*) {
    if (ppViewer1->pageCount() == 0)
        return;
    PrintCommand::requirePrinter();
    const QString printed = PrintCommand::print(this, ppViewer1->document(), m_printer);
    if (!printed.isEmpty())
        L_Status->setText(printed);
}

void TCF_Preview7::B_SairClick(QObject*) {
    close();
}

} // namespace r10::forms
