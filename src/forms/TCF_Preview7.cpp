/*
 * Shows a report in a modal window with page thumbnails, paging, zoom, text search, printing,
 * archiving and export. Execute() stores how the pages are made, and the work starts when the page
 * field first takes the focus: a Generator gives the whole document in one call, a Stepper gives a
 * run that is advanced one step at a time from a timer. The viewer owns the document shown, and
 * the thumbnail list reads that same object. m_run is set only while pages are being built, and
 * m_incomplete records that building stopped early; requireWholeReport() looks at both before
 * anything is printed, archived or exported. Nearly all keyboard work goes through the page field,
 * so other controls hand the focus back to it or never take it.
 */
#include "forms/TCF_Preview7.h"

#include "forms/PageThumbnailDelegate.h"
#include "forms/PageThumbnailModel.h"
#include "forms/PrintCommand.h"
#include "forms/ProgressWindow.h"
#include "forms/ReportViewer.h"
#include "platform/core/Error.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/definition/Report.h"
#include "platform/report/export/CsvExporter.h"
#include "platform/report/export/PdfExporter.h"
#include "platform/report/export/XlsxExporter.h"
#include "platform/report/page/TextElement.h"
#include "platform/ui/Handler.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

namespace r10::forms {

namespace {
// Scroll distance of PageUp and PageDown in the page field, counted in single steps of the
// viewer's vertical scroll bar.
constexpr int PageKeySteps = 10;
// How often, at most, the thumbnail list is told of new pages while they are built.
constexpr int ThumbnailListUpdateMs = 250;

QString archiveFilter() {
    return QStringLiteral("Relatórios arquivados (*.%1)").arg(report::ReportArchive::extension());
}

// The user's documents folder, where the file dialogs open: made if it is not there yet.
QString documentsFolder() {
    // defaultPath() names a file, so only its folder part is kept. mkpath() also makes missing
    // parent folders and leaves an existing folder as it is.
    QString folder = QFileInfo(report::ReportArchive::defaultPath()).path();
    QDir().mkpath(folder);
    return folder;
}

// Returns the frame and hands its caption label back through the label parameter, so that the
// caller can keep both. The frame's layout is a QVBoxLayout with the caption already in it;
// callers append their controls below.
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

// The order of the build calls matters: layOut() places widgets that the calls before it created,
// and connectHandlers() wires the buttons, fields and menu, so it comes last. No page is made
// here; that waits until the window is shown.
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
    buildToolBar();
    buildThumbnails();
    buildStatus();
    buildFindBar();
    layOut();
    buildMenu();
    connectHandlers();
    // Single shot, so each step has to ask for the next one. Between two steps the event loop
    // handles input and painting, and a step that throws never reaches the restart, which ends the
    // chain.
    m_nextStep.setSingleShot(true);
    connect(&m_nextStep, &QTimer::timeout, this, [this] {
        // One turn of the generation: wait for the window if page 1 is still unpainted, paint it,
        // then do one step. generateStep() returns false on the last step, and the timer is then
        // left stopped.
        ui::runHandler(this, [this] {
            // Page 1 goes on the screen first: a later step may read the rest of a chamber opening's
            // thousands of half carcasses at once.
            if (m_firstPageToPaint) {
                // Until the window is on the screen a repaint waits for it: so do the steps, for a
                // moment (a window never shown must not stop the generation).
                const bool exposed = windowHandle() && windowHandle()->isExposed();
                // The wait ends when the window is exposed or when FirstPageWaitMs has passed
                // since generate() started the clock, whichever comes first. Until then the timer
                // is only restarted and no step is done in this turn.
                if (!exposed && !m_firstPageWait.hasExpired(FirstPageWaitMs)) {
                    m_nextStep.start();
                    return;
                }
                // Cleared before painting, so the wait and the forced repaint happen once per
                // generation. repaint() draws at once, whereas update() would leave the drawing
                // until after the step below.
                m_firstPageToPaint = false;
                if (exposed)
                    ppViewer1->viewport()->repaint();
            }
            if (m_run && generateStep())
                m_nextStep.start();
        });
    });
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::buildToolBar() {
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameShape(QFrame::NoFrame);
    const QSize bigButton(65, 50);
    B_Sair = pictureButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), bigButton, ToolBar1);
    B_Imprime = pictureButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), bigButton, ToolBar1);
    B_Arquiva = pictureButton(
        QStringLiteral("B_Arquiva"), QStringLiteral("&Arquiva"),
        QStringLiteral("Salvar o relatório em um arquivo, para abri-lo depois sem o banco de dados"),
        bigButton, ToolBar1);
    B_Abre = pictureButton(QStringLiteral("B_Abre"), QStringLiteral("A&bre"),
                           QStringLiteral("Abrir um relatório arquivado"), bigButton, ToolBar1);
    B_Exporta = pictureButton(
        QStringLiteral("B_Exporta"), QStringLiteral("E&xporta"),
        QStringLiteral("Gravar o relatório em PDF, ou as suas linhas numa planilha (CSV ou Excel)"),
        bigButton, ToolBar1);
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    // Paging and zoom share one holder, so the tool bar lays them out as a single item after the
    // divider.
    auto* holder = new QWidget(ToolBar1);
    holder->setObjectName(QStringLiteral("Panel4"));
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(buildPaging(holder));
    holderLayout->addWidget(buildZoom(holder));
    auto* toolLayout = new QHBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(2, 2, 2, 2);
    // The order of this list is the order on the screen from left to right; the stretch added
    // afterwards keeps everything at the left edge when the window is wide.
    for (QWidget* item :
         std::initializer_list<QWidget*>{B_Sair, B_Imprime, B_Arquiva, B_Abre, B_Exporta, divider, holder})
        toolLayout->addWidget(item);
    toolLayout->addStretch();
}

QFrame* TCF_Preview7::buildPaging(QWidget* parent) {
    Panel2 = loweredGroup(QStringLiteral("Panel2"), QStringLiteral("Label2"), QStringLiteral("Paginação"),
                          Label2, parent);
    const QSize smallButton(25, 25);
    firstPageButton = pictureButton(QStringLiteral("SpeedButton3"), QStringLiteral("|◀"),
                                    QStringLiteral("Primeira página"), smallButton, Panel2);
    priorPageButton = pictureButton(QStringLiteral("SpeedButton4"), QStringLiteral("◀"),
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
    nextPageButton = pictureButton(QStringLiteral("SpeedButton5"), QStringLiteral("▶"),
                                   QStringLiteral("Próxima página"), smallButton, Panel2);
    lastPageButton = pictureButton(QStringLiteral("SpeedButton6"), QStringLiteral("▶|"),
                                   QStringLiteral("Última página"), smallButton, Panel2);
    auto* paging = new QHBoxLayout;
    paging->setSpacing(1);
    for (QWidget* item : std::initializer_list<QWidget*>{firstPageButton, priorPageButton, NumEdit1,
                                                         nextPageButton, lastPageButton})
        paging->addWidget(item);
    // addLayout() belongs to QBoxLayout and not to QLayout, hence the cast. It holds because
    // loweredGroup() gives its frame a QVBoxLayout; another layout type there would break this
    // line.
    static_cast<QVBoxLayout*>(Panel2->layout())->addLayout(paging);
    return Panel2;
}

QFrame* TCF_Preview7::buildZoom(QWidget* parent) {
    Panel3 = loweredGroup(QStringLiteral("Panel3"), QStringLiteral("Label3"), QStringLiteral("Zoom"), Label3,
                          parent);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // These texts are also the keys that AdrockComboBox1Change() works with: the first three are
    // compared word for word, the others are read as the number before the percent sign. Changing
    // one of the first three here means changing it there too.
    for (const char* entry : {"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                              "75%", "100%", "150%"})
        AdrockComboBox1->addItem(QString::fromUtf8(entry));
    Panel3->layout()->addWidget(AdrockComboBox1);
    return Panel3;
}

void TCF_Preview7::buildThumbnails() {
    lvMiniaturas = new QListView(this);
    lvMiniaturas->setObjectName(QStringLiteral("lvMiniaturas"));
    lvMiniaturas->setModel(m_thumbnails);
    // A click on a thumbnail must not take the focus from the page field, whose key handler
    // scrolls and turns the pages.
    lvMiniaturas->setFocusPolicy(Qt::NoFocus);
    // Lets the view measure one item and use that size for the rest, which matters in a report
    // with thousands of pages.
    lvMiniaturas->setUniformItemSizes(true);
    lvMiniaturas->setItemDelegate(new PageThumbnailDelegate(lvMiniaturas));
    lvMiniaturas->setIconSize(QSize(PageThumbnailModel::Width, PageThumbnailModel::Width));
    lvMiniaturas->setFixedWidth(PageThumbnailModel::Width + 40);
    lvMiniaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TCF_Preview7::buildStatus() {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    L_Progresso = new QLabel(Panel1);
    L_Progresso->setObjectName(QStringLiteral("L_Progresso"));
    B_Cancela = new ui::ClickButton(QStringLiteral("B_Cancela"), QStringLiteral("Cancelar"), Panel1);
    B_Cancela->setToolTip(
        QStringLiteral("Parar a geração do relatório (Esc); as páginas prontas continuam na tela"));
    B_Cancela->setFixedHeight(15);
    // Without focus of its own the button can be clicked, and later hidden, while the page field
    // keeps the keyboard.
    B_Cancela->setFocusPolicy(Qt::NoFocus);
    B_Cancela->hide();
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);
    // The stretch separates the viewer's status at the left from the generation's progress and its
    // cancel button at the right.
    statusLayout->addStretch();
    statusLayout->addWidget(L_Progresso);
    statusLayout->addWidget(B_Cancela);
}

void TCF_Preview7::buildFindBar() {
    pnlProcura = new QFrame(this);
    pnlProcura->setObjectName(QStringLiteral("pnlProcura"));
    auto* label = new QLabel(QStringLiteral("&Procurar:"), pnlProcura);
    edtProcura = new QLineEdit(pnlProcura);
    edtProcura->setObjectName(QStringLiteral("edtProcura"));
    edtProcura->setPlaceholderText(QStringLiteral("texto das páginas"));
    edtProcura->setClearButtonEnabled(true);
    edtProcura->setFixedWidth(260);
    // eventFilter() then sees Enter and Esc before the field does, which is how they come to mean
    // find and close the bar.
    edtProcura->installEventFilter(this);
    label->setBuddy(edtProcura);
    B_ProcuraAnterior =
        pictureButton(QStringLiteral("B_ProcuraAnterior"), QStringLiteral("▲"),
                      QStringLiteral("Ocorrência anterior (Shift+F3)"), QSize(25, 22), pnlProcura);
    B_ProcuraProxima = pictureButton(QStringLiteral("B_ProcuraProxima"), QStringLiteral("▼"),
                                     QStringLiteral("Próxima ocorrência (F3)"), QSize(25, 22), pnlProcura);
    L_Procura = new QLabel(pnlProcura);
    L_Procura->setObjectName(QStringLiteral("L_Procura"));
    auto* layout = new QHBoxLayout(pnlProcura);
    layout->setContentsMargins(6, 2, 6, 2);
    for (QWidget* item :
         std::initializer_list<QWidget*>{label, edtProcura, B_ProcuraAnterior, B_ProcuraProxima, L_Procura})
        layout->addWidget(item);
    layout->addStretch();
    // Starts hidden and takes no room in the layout until showFindBar() shows it.
    pnlProcura->hide();
}

void TCF_Preview7::layOut() {
    auto* toolLine = new QFrame(this);
    toolLine->setObjectName(QStringLiteral("ToolBar1Line"));
    toolLine->setFrameShape(QFrame::HLine);
    toolLine->setFrameShadow(QFrame::Sunken);
    auto* pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(lvMiniaturas);
    // The thumbnail list has a fixed width, so the stretch gives all the remaining width to the
    // viewer.
    pages->addWidget(ppViewer1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(toolLine);
    layout->addWidget(pnlProcura);
    layout->addLayout(pages, 1);
    layout->addWidget(Panel1);
}

void TCF_Preview7::buildMenu() {
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Goes through the button instead of calling the handler directly, so that the menu, the
    // shortcut and the mouse share one path.
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                           QKeySequence(Qt::CTRL | Qt::Key_P), [this] { B_Imprime->performClick(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    goToPageAction = addMenuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_G), [this] { NumEdit1->setFocus(); });
    Zoom1 = addMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                        [this] { AdrockComboBox1->setFocus(); });
    zoomInAction = addMenuItem(QStringLiteral("zoomInAction"), QStringLiteral("Ampliar"),
                               QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ppViewer1->zoomIn(); });
    // Where "+" is the shifted "=", Ctrl and that key without Shift.
    zoomInAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = addMenuItem(QStringLiteral("zoomOutAction"), QStringLiteral("Reduzir"),
                                QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ppViewer1->zoomOut(); });
    findAction = addMenuItem(QStringLiteral("findAction"), QStringLiteral("Procurar..."),
                             QKeySequence(Qt::CTRL | Qt::Key_F), [this] { showFindBar(); });
    findNextAction = addMenuItem(QStringLiteral("findNextAction"), QStringLiteral("Próxima ocorrência"),
                                 QKeySequence(Qt::Key_F3), [this] { find(true); });
    findPreviousAction =
        addMenuItem(QStringLiteral("findPreviousAction"), QStringLiteral("Ocorrência anterior"),
                    QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { find(false); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    // As a shortcut of the window, Esc arrives at Sair1Click() instead of at QDialog's own
    // handling, which would close the window even while pages are being built.
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                        [this] { Sair1Click(); });
    // Assigned to the window: its shortcuts work whatever control has the focus.
    addActions(PopupMenu1->actions());
    // With this policy Qt builds the context menu from the window's own actions, the ones just
    // added from PopupMenu1, so the order and separators set above are what the user sees.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TCF_Preview7::connectHandlers() {
    B_Sair->setOnClick([this](QObject*) { B_SairClick(); });
    B_Imprime->setOnClick([this](QObject*) { B_ImprimeClick(); });
    B_Arquiva->setOnClick([this](QObject*) { B_ArquivaClick(); });
    B_Abre->setOnClick([this](QObject*) { B_AbreClick(); });
    B_Exporta->setOnClick([this](QObject*) { B_ExportaClick(); });
    B_Cancela->setOnClick([this](QObject*) { cancelGeneration(); });
    B_ProcuraAnterior->setOnClick([this](QObject*) { find(false); });
    B_ProcuraProxima->setOnClick([this](QObject*) { find(true); });
    // A new text is looked for from the page shown.
    connect(edtProcura, &QLineEdit::textEdited, this, [this] {
        // -1 means that no text has been found yet, so find() starts from the page shown. Without
        // the reset, a changed text would be searched from the place where the old one was found.
        // textEdited comes only from the user's typing, not from setText().
        m_foundPage = -1;
        ppViewer1->clearMark();
        L_Procura->clear();
    });
    firstPageButton->setOnClick([this](QObject*) { ppViewer1->firstPage(); });
    priorPageButton->setOnClick([this](QObject*) { ppViewer1->priorPage(); });
    nextPageButton->setOnClick([this](QObject*) { ppViewer1->nextPage(); });
    lastPageButton->setOnClick([this](QObject*) { ppViewer1->lastPage(); });
    // Rows count from 0 and the viewer's pages from 1: a click on row 4 shows page 5.
    connect(lvMiniaturas, &QListView::clicked, this,
            [this](const QModelIndex& index) { ppViewer1->gotoPage(index.row() + 1); });

    // The page field is the first control to take the focus, so that entering it generates the report.
    setTabOrder(NumEdit1, AdrockComboBox1);
    // The filter lets the menu's shortcuts through while this field has the focus, which is most
    // of the time.
    NumEdit1->installEventFilter(this);
    connect(NumEdit1, &TNumEdit::entered, this,
            [this] { ui::runHandler(this, [this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { ui::runHandler(this, [this] { NumEdit1Exit(); }); });
    connect(NumEdit1, &TNumEdit::keyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        ui::runHandler(this, [&] { NumEdit1KeyDown(key, modifiers); });
    });
    // activated is sent only for a choice made by the user. FormShow() and showSteppedZoom() set
    // the entry by code, and with currentIndexChanged they would set the viewer's zoom a second
    // time.
    connect(AdrockComboBox1, &QComboBox::activated, this,
            [this] { ui::runHandler(this, [this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    // Steps made with Ctrl and the wheel start inside the viewer, so the zoom box learns of them,
    // as of those from the menu, by this signal.
    connect(ppViewer1, &ReportViewer::zoomStepped, this, [this] { showSteppedZoom(); });
}

// The action runs inside ui::runHandler(), like the window's other handlers. The shortcut is given
// to the item only; it works across the window because buildMenu() later adds the items to the
// window itself.
QAction* TCF_Preview7::addMenuItem(const QString& name, const QString& caption, const QKeySequence& key,
                                   const std::function<void()>& action) {
    QAction* item = PopupMenu1->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(key);
    connect(item, &QAction::triggered, this, [this, action] { ui::runHandler(this, action); });
    return item;
}

// Only keeps the function; it is called from generate() once the window is up and the page field
// has the focus. The call returns when the user closes the window.
void TCF_Preview7::Execute(Generator Report) {
    m_generate = std::move(Report);
    showModally();
}

// As with the Generator, nothing is built before the window shows. If both functions are set,
// generate() prefers this one.
void TCF_Preview7::Execute(Stepper Report) {
    m_start = std::move(Report);
    showModally();
}

void TCF_Preview7::showModally() {
    // Restored, the window comes back centred on the host's screen; maximised, it fills that screen.
    ui::centreOnHostScreen(this);
    // Adds the maximised flag to the present state. The centring before it therefore decides where
    // the window goes when the user restores it.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::Execute(report::Report& Report) {
    // The report is captured by reference, and m_start keeps that reference. It must live as long
    // as the window can generate, which holds for a caller's local object because this call
    // returns only after the modal loop ends.
    Execute(Stepper([this, &Report] { return m_filler.start(Report); }));
}

void TCF_Preview7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
    // In the find field Enter looks further and Esc closes the bar, not the window.
    if (watched == edtProcura && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override tells Qt that the field wants Esc as an ordinary key, so the
        // window's Esc shortcut does not fire. The key then comes back as a KeyPress, handled in
        // the next branch.
        event->accept();
        return true;
    }
    if (watched == edtProcura && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hideFindBar();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter looks forward and Shift+Enter backward, matching F3 and Shift+F3.
            ui::runHandler(this, [&] { find(!(key->modifiers() & Qt::ShiftModifier)); });
            return true;
        }
    }
    // The window's menu keys win over the page field's own (Ctrl+Z is its undo).
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holds the key together with its modifiers, so it compares directly with the shortcuts of
        // the menu items; Ctrl+Z equals the one of Zoom1, for example.
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* item : PopupMenu1->actions()) {
            if (item->shortcuts().contains(pressed)) {
                // Left ignored, the key goes on to the shortcut system. Returning true is needed
                // as well: otherwise the field would see the event and could accept it as its own
                // editing key.
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::FormShow() {
    // Must come before the focus call below: taking the focus sends entered, and NumEdit1Enter()
    // generates only while this flag is false.
    Executed = false;
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus();
}

// Starts the report in one of two ways. Without a Stepper the whole document is made before this
// returns, or an empty one is shown if there is no Generator either. With a Stepper only the first
// page is awaited here, and the timer does the rest.
void TCF_Preview7::generate() {
    ui::WaitCursor wait;
    ppViewer1->setStatus(QStringLiteral("Gerando o relatório..."));
    if (!m_start) {
        showDocument(m_generate ? m_generate() : report::Document());
        return;
    }
    m_incomplete = false;
    // The run is kept in a member because later timer turns advance it. From here until it is
    // reset, Esc cancels the generation instead of closing the window.
    m_run.emplace(m_start());
    // The viewer reads the pages where the generation puts them; they stay if it stops early.
    showDocument(m_run->pages());
    ppViewer1->setGrowing(true);
    L_Progresso->setText(ProgressWindow::generatingText(0));
    L_Progresso->show();
    B_Cancela->show();
    // Page 1 is what the window was opened for: it is built before the window takes input.
    while (ppViewer1->pageCount() == 0 && generateStep()) {
    }
    // Set only after the loop, so the first timer turn finds a page to paint. A short report may
    // already have ended in the loop; m_run is then empty and the timer is not started.
    m_firstPageToPaint = true;
    m_firstPageWait.start();
    if (m_run)
        m_nextStep.start();
}

// Does one step and brings the window up to date. Returns true while more steps remain; after
// false, or after an exception, m_run is empty, so callers must test it before using it again.
bool TCF_Preview7::generateStep() {
    // If step() throws, the guard ends the run and marks the report incomplete while the exception
    // travels on to the caller. The pages already built stay on the screen.
    auto failed = qScopeGuard([this] {
        stopGeneration(QStringLiteral("A geração parou por um erro: o relatório está incompleto."));
    });
    const bool more = m_run->step();
    // The guard covers the step alone. From here on, an error while updating the window is not
    // reported as a failed generation.
    failed.dismiss();
    if (more)
        showCompletedPages();
    else
        finishGeneration();
    return more;
}

void TCF_Preview7::showCompletedPages() {
    // Compared with the rows the thumbnail list has, not with the count after the previous step.
    // If the list has 12 rows and 15 pages are complete, the viewer and the progress text are
    // updated even when the list itself has to wait.
    const int completed = m_run->completedPages();
    if (completed == m_thumbnails->rowCount())
        return;
    ppViewer1->pagesAppended();
    // The list lays its rows out anew after each insertion, a turn of the event loop later: told
    // at every step, it would never get to show them while pages keep coming.
    if (!m_thumbnailsGrown.isValid() || m_thumbnailsGrown.hasExpired(ThumbnailListUpdateMs)) {
        // The first call finds the clock not yet started and tells the list at once; later ones
        // wait for the interval. Pages held back at the end are not lost, because
        // finishGeneration() and stopGeneration() both tell the list without looking at the clock.
        m_thumbnails->pagesAppended();
        m_thumbnailsGrown.start();
    }
    L_Progresso->setText(ProgressWindow::generatingText(completed));
}

void TCF_Preview7::finishGeneration() {
    // The last page and the final page count: the early pages are drawn again with it.
    ppViewer1->completeDocument(m_run->takeDocument());
    m_thumbnails->pagesAppended();
    m_thumbnails->pagesRedrawn();
    // Has to follow takeDocument(), which reads from the run. An empty m_run is what tells the
    // timer, Esc and requireWholeReport() that building is over.
    m_run.reset();
    L_Progresso->hide();
    B_Cancela->hide();
}

// Common end of a cancelled and a failed generation. The run goes, but the viewer has its own
// handle on the pages and still shows them. The progress label stays visible to give the reason;
// only the cancel button is hidden.
void TCF_Preview7::stopGeneration(const QString& progressText) {
    m_nextStep.stop();
    m_run.reset();
    m_thumbnails->pagesAppended();
    ppViewer1->setPartial();
    // From now on requireWholeReport() refuses to print, archive or export, until a new generation
    // starts or an archive is opened.
    m_incomplete = true;
    L_Progresso->setText(progressText);
    B_Cancela->hide();
}

void TCF_Preview7::cancelGeneration() {
    if (!m_run)
        return;
    stopGeneration(QStringLiteral("Geração cancelada: %1 de um relatório maior.")
                       .arg(ProgressWindow::pagesText(ppViewer1->pageCount())));
}

// Returns only when the document shown is complete. A running generation is carried to its end
// first; if the user cancels it, or it had stopped before, an exception leaves the calling handler
// before it prints or writes anything.
void TCF_Preview7::requireWholeReport() {
    if (m_run) {
        // The rest of the pages under a progress window: its Cancelar is the status line's.
        m_nextStep.stop();
        // The timer is stopped first, so that only the progress window advances the run. The same
        // generateStep() is used, so pages keep appearing in the viewer. The text function tests
        // m_run because the last step empties it.
        ProgressWindow progress(this);
        if (!progress.run(
                [this] { return generateStep(); },
                [this] { return ProgressWindow::generatingText(m_run ? m_run->completedPages() : 0); })) {
            // Cancelling here has the same effect as the status line's button: the pages built
            // remain and the report is marked incomplete.
            cancelGeneration();
            throw SilentAbort();
        }
    }
    if (m_incomplete)
        throw UserError(
            QStringLiteral("A geração do relatório foi interrompida e as páginas na tela não são o "
                           "relatório inteiro. Feche a visualização e use Visualiza de novo para "
                           "gerá-lo."));
}

void TCF_Preview7::done(int result) {
    // Closing the window ends the generation: nothing of it runs once the window is gone.
    m_nextStep.stop();
    m_run.reset();
    QDialog::done(result);
}

void TCF_Preview7::showDocument(report::Document document) {
    // The remembered place is a page and element number in the former document and means nothing
    // in the new one.
    m_foundPage = -1;
    ppViewer1->setDocument(std::move(document));
    // The model gets the address of the viewer's own document, not of the parameter, whose content
    // has just been moved away. That address stays the same when the viewer's document is
    // replaced, so finishGeneration() need not set it again.
    m_thumbnails->setDocument(&ppViewer1->document());
}

void TCF_Preview7::NumEdit1Enter() {
    if (Executed)
        return;
    generate();
    // Set after generate() and not before: if that throws, the flag stays false and entering the
    // field again makes a new attempt. Once it is set, coming back from the zoom box or the find
    // bar generates nothing.
    Executed = true;
}

void TCF_Preview7::NumEdit1Exit() {
    // The field holds a floating-point value, so it is written without decimals and read back as a
    // whole number. Text that does not fit an int gives 0, which gotoPage() treats like other
    // numbers out of range.
    ppViewer1->gotoPage(QString::number(NumEdit1->Value(), 'f', 0).toInt());
    // A number beyond the pages leaves the viewer where it was, or on the first or last page:
    // the field shows the page actually shown.
    if (ppViewer1->absolutePageNo() > 0)
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

// Makes the page field the keyboard control of the viewer: arrows, PageUp, PageDown, Home and End
// move the page shown, although the focus never leaves the field.
void TCF_Preview7::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    // The keypad flag is removed first, so Ctrl+Home and Ctrl+End work from the numeric keypad
    // too.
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
        // The page turns only from its bottom edge. When the page fits the window, maximum and
        // value are both 0, and each PageDown goes straight to the next page.
        if (vertical->value() == vertical->maximum()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            // The scroll bar limits the value itself. With a single step of 20, position 300 and
            // maximum 420, the sum of 500 becomes 420, and the next press turns the page.
            vertical->setValue(vertical->value() + PageKeySteps * vertical->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - PageKeySteps * vertical->singleStep());
        } else {
            // The page is changed before the bar is set, because the maximum needed is that of the
            // page now shown. Reading backward thus continues from the bottom of the previous
            // page.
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
    // Only the two fitting modes and the normal size are known by name. The rest falls to the last
    // branch, where "75%" loses its sign and becomes 75.
    if (entry == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::PageWidth);
    else if (entry == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    else if (entry == QLatin1String("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QString(entry).remove(QLatin1Char('%')).toInt());
    // Returns the keyboard to the page field, so the arrows scroll the page again instead of
    // changing the zoom entry.
    NumEdit1->setFocus();
}

void TCF_Preview7::showSteppedZoom() {
    // The viewer's scale has steps that the box does not list. At 150% the entry is found and
    // selected; at 200% findText() gives -1 and the box keeps its former entry.
    const int entry = AdrockComboBox1->findText(QStringLiteral("%1%").arg(ppViewer1->zoomPercentage()));
    if (entry >= 0)
        AdrockComboBox1->setCurrentIndex(entry);
}

void TCF_Preview7::showFindBar() {
    pnlProcura->show();
    edtProcura->setFocus();
    // Selects the former text, so typing replaces it and Enter repeats it.
    edtProcura->selectAll();
}

// Removes the mark but keeps the search text and the place found last, so a search after reopening
// the bar goes on from there.
void TCF_Preview7::hideFindBar() {
    pnlProcura->hide();
    ppViewer1->clearMark();
    NumEdit1->setFocus();
}

namespace {
// A text as the find bar compares it: case folded, accents dropped ("Câmara" holds "camara").
QString comparable(const QString& text) {
    QString folded;
    // Form D splits an accented letter into its base letter and a combining mark, which the loop
    // then leaves out: "Ação" ends as "acao". Both the text wanted and the page text must pass
    // through here, or they would not match.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    }
    return folded.toCaseFolded();
}
} // namespace

// Looks through the text elements in drawing order, page by page, and wraps round at the ends.
// With the bar hidden, the first call only opens it. A match has to lie within a single element;
// words split over two elements are not joined.
void TCF_Preview7::find(bool forward) {
    if (pnlProcura->isHidden()) {
        showFindBar();
        return;
    }
    const QString wanted = comparable(edtProcura->text());
    const int pages = ppViewer1->pageCount();
    // The page count is the divisor when wrapping below, so it must not be 0. An empty text would
    // match the first element it met.
    if (wanted.isEmpty() || pages == 0)
        return;
    // From the text found last, or from the start (or end) of the page shown.
    int page = m_foundPage >= 0 ? m_foundPage : qMax(0, ppViewer1->absolutePageNo() - 1);
    // The start lies just outside the elements to be looked at: -1 makes the forward loop begin at
    // 0, and the element count makes the backward loop begin at the last one. After a match it is
    // the matched element, which is therefore skipped at first.
    int element = m_foundPage >= 0 ? m_foundElement
                                   : (forward ? -1 : int(ppViewer1->document().page(page).elements.size()));
    // Makes one round more than there are pages, so the starting page comes up twice: first from
    // the start position on, last as a whole. With 3 pages and a start at index 1 the order
    // forward is 1, 2, 0, 1, and a text that occurs once is found again.
    for (int looked = 0; looked <= pages; ++looked) {
        const report::Page shown = ppViewer1->document().page(page);
        const int count = int(shown.elements.size());
        // The lower of the two values keeps a backward search inside the page when the remembered
        // position is beyond the elements the page has now.
        for (int index = forward ? element + 1 : qMin(element, count) - 1; index >= 0 && index < count;
             index += forward ? 1 : -1) {
            const auto* text = std::get_if<report::TextElement>(&shown.elements.at(size_t(index)));
            if (text && comparable(text->text).contains(wanted)) {
                m_foundPage = page;
                m_foundElement = index;
                // The search counts pages from 0 and the viewer from 1. The viewer itself goes to
                // the page and scrolls to the rectangle.
                ppViewer1->mark(page + 1, text->rectMm);
                L_Procura->setText(QStringLiteral("Na página %1").arg(page + 1));
                return;
            }
        }
        // Adding the page count before taking the remainder keeps the backward step from going
        // negative: from page 0 of 3 it gives (0 + 3 - 1) % 3 = 2.
        page = forward ? (page + 1) % pages : (page + pages - 1) % pages;
        element = forward ? -1 : int(ppViewer1->document().page(page).elements.size());
    }
    // After a failed search the next one starts from the page shown. While pages are still being
    // built the message says so, since the text may yet turn up on a later page.
    m_foundPage = -1;
    ppViewer1->clearMark();
    L_Procura->setText(generating() ? QStringLiteral("Não está nas páginas já geradas.")
                                    : QStringLiteral("Não está no relatório."));
}

// Keeps the page field and the thumbnail list in step with the viewer, however the page was
// changed. Neither assignment calls the viewer back: the list answers to clicks only, and the
// field's number is used on Enter or on leaving it.
void TCF_Preview7::ppViewer1PageChange() {
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    lvMiniaturas->setCurrentIndex(m_thumbnails->index(ppViewer1->absolutePageNo() - 1));
}

void TCF_Preview7::ppViewer1StatusChange() {
    // The label is shared: the messages written after printing, archiving or exporting stay until
    // the viewer's status changes next.
    L_Status->setText(ppViewer1->status());
}

void TCF_Preview7::B_ImprimeClick() {
    if (ppViewer1->pageCount() == 0)
        return;
    // Comes before the printer is asked for, so a cancelled or incomplete report ends the command
    // here by exception.
    requireWholeReport();
    PrintCommand::requirePrinter(PrintCommand::From::Preview);
    const QString printed = PrintCommand::print(this, ppViewer1->document(), m_printer);
    if (!printed.isEmpty())
        L_Status->setText(printed);
}

void TCF_Preview7::B_SairClick() {
    // For a dialog, closing leads to done(), where the generation is stopped.
    close();
}

void TCF_Preview7::Sair1Click() {
    // Esc while pages are being built stops the building; the window stays for the pages built.
    if (m_run)
        cancelGeneration();
    else
        B_Sair->performClick();
}

void TCF_Preview7::saveArchive(const QString& filePath) {
    ui::WaitCursor wait;
    // The metadata is written as held by the window. After openArchive() it is that of the archive
    // read, so saving an opened report again keeps it.
    report::ReportArchive::write(filePath, ppViewer1->document(), m_archiveMetadata);
}

void TCF_Preview7::openArchive(const QString& filePath) {
    // Reading comes before any change to the window: if it throws, the report shown and its
    // generation go on as they were. The lambda limits the wait cursor to the reading.
    report::ReportArchive::Contents contents = [&] {
        ui::WaitCursor wait;
        return report::ReportArchive::read(filePath);
    }();
    // The archive's pages replace the report's for good: entering the page field generates nothing.
    Executed = true;
    m_nextStep.stop();
    m_run.reset();
    // An opened archive counts as a whole report, even if the generation it replaces had been
    // stopped, so it can be printed and exported.
    m_incomplete = false;
    L_Progresso->hide();
    B_Cancela->hide();
    m_archiveMetadata = contents.metadata;
    showDocument(std::move(contents.document));
    ppViewer1->firstPage();
}

// The archive dialogs are Qt's own (not the desktop's), so they look and answer alike everywhere.
void TCF_Preview7::B_ArquivaClick() {
    if (ppViewer1->pageCount() == 0)
        return;
    // Done before the dialog, so the user is not asked for a file name for a report that cannot be
    // saved.
    requireWholeReport();
    // Called for its effect only: the folder has to exist before the dialog opens in it.
    documentsFolder();
    QFileDialog dialog(this, QStringLiteral("Arquivar relatório"), report::ReportArchive::defaultPath(),
                       archiveFilter());
    dialog.setObjectName(QStringLiteral("ArchiveSaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(report::ReportArchive::extension());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    saveArchive(path);
    L_Status->setText(
        QStringLiteral("Relatório arquivado em \"%1\" (%2).")
            .arg(QDir::toNativeSeparators(path), ProgressWindow::pagesText(ppViewer1->pageCount())));
}

void TCF_Preview7::B_AbreClick() {
    QFileDialog dialog(this, QStringLiteral("Abrir relatório arquivado"), documentsFolder(), archiveFilter());
    dialog.setObjectName(QStringLiteral("ArchiveOpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The generation is not stopped for this dialog. Its event loop lets the timer go on building
    // pages, and cancelling the dialog loses nothing; only openArchive() ends the run.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openArchive(dialog.selectedFiles().constFirst());
}

// Writes the file and returns the message for the status line. The ending of the file name decides
// the format, not the filter chosen in the dialog; upper and lower case are equal, so "PH.XLSX" is
// a workbook.
QString TCF_Preview7::exportTo(const QString& filePath) {
    ui::WaitCursor wait;
    const bool csv = filePath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    const bool xlsx = filePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
    if ((csv || xlsx) && m_rows) {
        // The rows are fetched only now, when a spreadsheet is really wanted. They come from
        // m_rows and not from the drawn pages, which is why the message counts lines here and
        // pages for a PDF.
        const report::DataTable table = m_rows();
        if (xlsx)
            report::XlsxExporter::write(table, filePath, QStringLiteral("Registro de pH"), m_archiveMetadata);
        else
            report::CsvExporter::write(table, filePath);
        const auto rows = table.rows.size();
        return QStringLiteral("Relatório gravado em \"%1\" (%2).")
            .arg(QDir::toNativeSeparators(filePath),
                 rows == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(rows));
    }
    report::PdfExporter::write(ppViewer1->document(), filePath, m_archiveMetadata);
    return QStringLiteral("Relatório gravado em \"%1\" (%2).")
        .arg(QDir::toNativeSeparators(filePath), ProgressWindow::pagesText(ppViewer1->pageCount()));
}

void TCF_Preview7::B_ExportaClick() {
    if (ppViewer1->pageCount() == 0)
        return;
    requireWholeReport();
    const QString documents = documentsFolder();
    // PDF stands first and is the filter selected when the dialog opens, in agreement with the
    // default suffix set below.
    QStringList filters{QStringLiteral("PDF (*.pdf)")};
    if (m_rows)
        filters << QStringLiteral("Planilha CSV (*.csv)") << QStringLiteral("Planilha Excel (*.xlsx)");
    QFileDialog dialog(this, QStringLiteral("Exportar relatório"), documents,
                       filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Keeps the suffix in step with the filter. Since exportTo() goes by the ending, a name typed
    // without one after choosing CSV would otherwise get "pdf" and become a PDF. For "Planilha CSV
    // (*.csv)" the part cut out is "csv".
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // The suffix between "*." and ")" of the filter chosen.
        const qsizetype start = filter.indexOf(QLatin1String("*.")) + 2;
        dialog.setDefaultSuffix(filter.mid(start, filter.indexOf(QLatin1Char(')'), start) - start));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    L_Status->setText(exportTo(dialog.selectedFiles().constFirst()));
}

} // namespace r10::forms
