/*
 * Builds the window the lookup dialogs derive from and runs their statement. The text of
 * m_statement goes to m_query, cdsMain opens on that query, and m_model shows cdsMain in the grid
 * the derived class hands to setGrid. Menu entries, keys and the search box click B_OK, B_Cancela
 * or B_Localiza, whose handlers accept, reject or call the derived B_LocalizaClick. A derived
 * constructor must call setGrid before openStatement runs, because setCurrentRow works on the
 * grid. The grid's current row and the dataset's current row are separate: setCurrentRow moves
 * both, syncCurrentRow copies the first to the second.
 */
#include "lookup/SearchDialog.h"

#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/Handler.h"
#include "platform/ui/ToolBarPanel.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace r10::lookup {

namespace {
const QSize ButtonSize(65, 26);

QRadioButton* caseRadio(const QString& name, const QString& caption, QWidget* parent) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    QFont font(QStringLiteral("Tahoma"), 7);
    font.setBold(true);
    radio->setFont(font);
    return radio;
}

// Qt reports the main key as Key_Return and the keypad key as Key_Enter; both must count, or the
// keypad would behave differently.
bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The full text of a grid cell when its column is too narrow to show it, for the tooltip.
QString cutText(const QTableView* grid, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    // The grid's delegate does the measuring, in the grid's font and style, so the result includes
    // the space it adds around the text.
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.font = grid->font();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int needed = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
    // A text that needs 120 pixels in a column 100 wide is returned; in a column 120 wide the
    // result is empty and no tooltip appears.
    return needed > grid->visualRect(index).width() ? text : QString();
}
} // namespace

// cdsMain is declared before m_model, so it already exists when the model is constructed on it.
SearchDialog::SearchDialog(const QString& name, QSize clientSize, int searchAreaHeight,
                           db::Connection* connection, QWidget* parent)
    : QDialog(parent)
    , cdsMain(QStringLiteral("cdsMain"))
    , m_layout(new QVBoxLayout(this))
    , m_model(new DataSetTableModel(cdsMain, this)) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(clientSize);

    auto* toolBar = new ui::ToolBarPanel(QStringLiteral("ToolBar2"), this);
    B_OK = toolBar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, ButtonSize);
    B_Cancela = toolBar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {}, ButtonSize);
    toolBar->addGap(QStringLiteral("ToolButton2"), 8);
    toolBar->addGap(QStringLiteral("Panel2"), 1, true);
    B_Localiza = toolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                    QStringLiteral("Localiza um registro"), ButtonSize);
    B_Localiza->setEnabled(false);
    B_Tabela = toolBar->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), {}, ButtonSize);
    B_Tabela->setVisible(false);
    // accept and reject both end in the virtual done, so a derived done sees OK and Cancela alike.
    B_OK->setOnClick([this](QObject*) { accept(); });
    B_Cancela->setOnClick([this](QObject*) { reject(); });
    B_Localiza->setOnClick([this](QObject*) { B_LocalizaClick(); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(searchAreaHeight);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The order matters: the derived dialogs choose the default operator by position, counted from
    // 1, so 3 selects index 2, "Contendo". The entry's text is also what searchCondition passes on
    // as the operator.
    for (const char* op : {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"})
        ComboBox2->addItem(QString::fromLatin1(op));
    fitSearchLists();
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    Word_Search->installEventFilter(this);
    // An open drop-down takes Enter and Esc for itself, before the window's OK and Cancela.
    ComboBox1->view()->installEventFilter(this);
    ComboBox2->view()->installEventFilter(this);
    RadioMaiuscula = caseRadio(QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"), Panel1);
    RadioMinuscula = caseRadio(QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"), Panel1);
    RadioIdentico = caseRadio(QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"), Panel1);
    // Radio buttons with the same parent exclude each other, so with one checked here one stays
    // checked, and searchCondition can take the third mode as the remaining case.
    RadioMaiuscula->setChecked(true);
    auto* radios = new QVBoxLayout;
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    auto* searchLayout = new QHBoxLayout(Panel1);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    searchLayout->addWidget(ComboBox1);
    searchLayout->addWidget(ComboBox2);
    searchLayout->addWidget(Word_Search);
    searchLayout->addStretch();
    searchLayout->addLayout(radios);
    // Localizar is usable only while the box holds text; it starts disabled above because the box
    // starts empty.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addAction(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3,
                           [this](QObject*) { B_Localiza->performClick(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = addAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return,
                    [this](QObject*) { B_OK->performClick(); });
    Cancela1 = addAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape,
                         [this](QObject*) { B_Cancela->performClick(); });
    // The window's menu: its keys work whatever control has the focus.
    QDialog::addActions(PopupMenu1->actions());
    // A right click on the window lists the actions added to it just above, the separator N1
    // included.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = addAction(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                           Qt::Key_Return, [this](QObject*) { Localizar1Click(); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    // Enter arrives here as returnPressed because eventFilter keeps the key from the window's OK
    // shortcut. Triggering the action gives the key and the menu entry the same path.
    connect(Word_Search, &QLineEdit::returnPressed, Localizar1, &QAction::trigger);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(toolBar);
    m_layout->addWidget(Panel1);

    lblSemRegistros = new QLabel(this);
    lblSemRegistros->setObjectName(QStringLiteral("lblSemRegistros"));
    lblSemRegistros->setAlignment(Qt::AlignCenter);
    lblSemRegistros->setWordWrap(true);
    // The label lies over the grid's viewport, so it must let mouse events through to the grid
    // beneath.
    lblSemRegistros->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSemRegistros->hide();

    // The connection may be null: the dialog is then complete but has no query, and openStatement
    // throws until setConnection supplies one.
    setConnection(connection);
}

// The size hints follow the present entries, so the widths are computed anew at each call: a list
// that needs 180 pixels gets a minimum of 180, and one that needs 90 goes back to 145.
void SearchDialog::fitSearchLists() {
    // The design widths, or more where an entry would be cut ("Contendo" in a larger font); the
    // dialog widens rather than cut them.
    ComboBox1->setMinimumWidth(std::max(145, ComboBox1->sizeHint().width()));
    ComboBox2->setMinimumWidth(std::max(81, ComboBox2->sizeHint().width()));
}

// QDialog::exec and show both come through here. Only the change from hidden to visible centres
// the window, so showing it again while it is open does not move it from where the user put it.
void SearchDialog::setVisible(bool visible) {
    if (visible && !isVisible())
        ui::centreOverActiveWindow(this);
    QDialog::setVisible(visible);
}

// The handler is kept in the connection and receives the action itself as its sender. The dialog
// is the connection's context object, so the handler is not called once the dialog is destroyed.
QAction* SearchDialog::addAction(QMenu* menu, const QString& name, const QString& caption,
                                 const QKeySequence& key, const std::function<void(QObject*)>& handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this,
            [this, action, handler] { ui::runHandler(this, [&] { handler(action); }); });
    return action;
}

// The order protects cdsMain: it is closed and detached before the old query is destroyed, so it
// never refers to a query that is gone. A new query is made only when there is a connection.
void SearchDialog::setConnection(db::Connection* connection) {
    cdsMain.close();
    cdsMain.setQuery(nullptr);
    m_query.reset();
    m_connection = connection;
    if (!connection)
        return;
    m_query = std::make_unique<db::Query>(*connection);
    cdsMain.setQuery(m_query.get());
}

// The grid takes the next place in the main layout, so what a derived constructor adds before this
// call sits above the grid and what it adds later sits below.
void SearchDialog::setGrid(QTableView* grid) {
    m_grid = grid;
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlighted row: white on RGB(10, 36, 106), focused or not.
    QPalette palette = grid->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    grid->setPalette(palette);
    // Resize and tooltip events for the cell area arrive at the viewport, not at the view, so the
    // filter goes there.
    grid->viewport()->installEventFilter(this);
    // Changing a widget's parent hides it; showEmptyNote decides later whether the note is seen.
    lblSemRegistros->setParent(grid->viewport());
    m_layout->addWidget(grid, 1);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search box belongs to its own menu (search), not to the window's (OK).
        if (watched == Word_Search && isEnter(key)) {
            // An accepted ShortcutOverride tells Qt to deliver the key as an ordinary key press
            // instead of matching it to a shortcut. The box then emits returnPressed, which
            // triggers Localizar1.
            event->accept();
            return true;
        }
        // In an open drop-down Enter picks the entry and Esc closes the list, nothing more: the
        // list handles both at this stage and closes without claiming the key, which would then
        // reach the window's OK or Cancela. Claimed here, the list still gets it.
        const bool dropDown = watched == ComboBox1->view() || watched == ComboBox2->view();
        if (dropDown && (isEnter(key) || key->key() == Qt::Key_Escape)) {
            event->accept();
            return false;
        }
    }
    // The note follows the viewport with a margin of 8 pixels: 400 by 200 gives 384 by 184. The
    // event still goes on to the grid. m_grid is tested because events can arrive before setGrid
    // has been called.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize)
        lblSemRegistros->setGeometry(m_grid->viewport()->rect().adjusted(8, 8, -8, -8));
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_grid->indexAt(help->pos());
        const QString text = index.isValid() ? cutText(m_grid, index) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, m_grid->viewport(), m_grid->visualRect(index));
        // Claimed even when there is no text, so that the view does not show a tooltip of its own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The focus is set by a scope guard and not by code after the click, so it also moves when the
// search leaves by an exception.
void SearchDialog::Localizar1Click() {
    // A search that leaves rows to choose from ends silently: the focus goes to them all the same,
    // so that Space ticks and the arrows move. Without rows it stays for another word.
    const auto focus = qScopeGuard([this] {
        if (m_model->rowCount() > 0) {
            m_grid->setFocus();
        } else {
            Word_Search->setFocus();
            Word_Search->selectAll();
        }
    });
    B_Localiza->performClick();
}

// Runs the present text of m_statement. Callers change the statement first and then call this; the
// hooks bindColumns and cdsMainAfterOpen let the derived dialog adapt its grid.
void SearchDialog::openStatement() {
    if (!m_query)
        throw Error(QStringLiteral("A pesquisa não tem conexão com o banco de dados."));
    cdsMain.close();
    // The next statement may have other columns, so the old field list must not survive.
    cdsMain.clearFields();
    m_query->setSql(m_statement.text());
    // The values are bound at every opening, after the text that holds their names has been set.
    for (auto value = m_boundValues.cbegin(); value != m_boundValues.cend(); ++value)
        m_query->bind(value.key(), value.value());
    try {
        cdsMain.open();
    } catch (...) {
        // The model is reloaded on failure too, or the grid would go on showing rows of the result
        // that was just closed.
        m_model->reload();
        showEmptyNote(true);
        cdsMainAfterOpen();
        throw;
    }
    // The order counts: the columns must be bound before the model reads the rows, and the current
    // row and the note both depend on the model's new row count.
    bindColumns();
    m_model->reload();
    setCurrentRow(0);
    showEmptyNote(false);
    cdsMainAfterOpen();
}

void SearchDialog::rememberBaseRows(const QString& noRowsText) {
    m_baseEmpty = cdsMain.isEmpty();
    m_noRowsText = noRowsText.isEmpty() ? QStringLiteral("Nenhum registro para escolher.") : noRowsText;
    // openStatement has already set the note from the earlier values, so it is set again with the
    // new ones.
    showEmptyNote(false);
}

void SearchDialog::showEmptyNote(bool failed) {
    // A failed search says why in the error box; the note would tell another story.
    lblSemRegistros->setVisible(!failed && m_model->rowCount() == 0);
    // With a base statement of 0 rows the note keeps m_noRowsText after every search; with 40 base
    // rows and a search that finds none, it speaks of the search.
    lblSemRegistros->setText(m_baseEmpty ? m_noRowsText
                                         : QStringLiteral("Nenhum registro atende à pesquisa."));
}

QString SearchDialog::searchCondition() const {
    const SearchStatement::CaseMode mode = RadioMaiuscula->isChecked() ? SearchStatement::CaseMode::Upper
                                           : RadioMinuscula->isChecked()
                                               ? SearchStatement::CaseMode::Lower
                                               : SearchStatement::CaseMode::Identical;
    return SearchStatement::condition(ComboBox1->currentText(), mode, ComboBox2->currentText(),
                                      Word_Search->text());
}

// With 0 rows it returns and the dialog stays open; with 1 row it clicks OK; with 12 rows it
// selects the first and throws. Code placed after a call therefore does not run when there are
// several rows.
void SearchDialog::confirmOrStop() {
    if (cdsMain.isEmpty())
        return;
    if (cdsMain.recordCount() == 1) {
        B_OK->performClick();
        return;
    }
    setCurrentRow(0);
    throw SilentAbort();
}

void SearchDialog::focusSearchOrGrid() {
    if (m_focusRequest) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        m_grid->setFocus();
    }
}

// A row out of range is ignored, so callers may pass 0 for an empty grid or the -1 of a missing
// current index.
void SearchDialog::setCurrentRow(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = 0;
    // The current cell should be a visible one: with columns 0 and 1 hidden, column 2 is taken.
    // The search stops at the last column even if that is hidden.
    while (column < m_model->columnCount() - 1 && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(m_model->index(row, column));
    cdsMain.moveTo(row);
}

// Arrow keys and clicks move the grid's current index, so this must run before a field of the
// chosen row is read or written. An invalid index has row -1 and gives false.
bool SearchDialog::syncCurrentRow() {
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= cdsMain.recordCount())
        return false;
    cdsMain.moveTo(row);
    return true;
}

// The names keep the order of the dataset's fields, so a position in the list is also the field's
// index in cdsMain; the derived dialogs count on this.
QStringList SearchDialog::fieldNames() const {
    QStringList names;
    for (int f = 0; f < cdsMain.fieldCount(); ++f)
        names.append(cdsMain.field(f).name);
    return names;
}

void SearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set only around FormShow, and cleared afterwards, because done ignores every request while
    // it is true.
    m_showing = true;
    ui::runHandler(this, [this] { FormShow(); });
    m_showing = false;
}

// When a search started in FormShow finds exactly one row, confirmOrStop clicks OK and the call
// ends here: the dialog stays open with that row for the user to confirm.
void SearchDialog::done(int result) {
    // QDialog::exec has not started its loop yet; ending the dialog now would leave it hanging.
    if (m_showing)
        return;
    QDialog::done(result);
}

} // namespace r10::lookup
