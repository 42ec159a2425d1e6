/*
 * Searches a caller's statement and returns text values of the chosen row or, with multiple
 * selection, of the rows whose SEL field is 1. The caller fills parametrosPesquisa and then calls
 * Open, which runs the plain statement, lets bindGrid lay out the columns and starts the modal
 * loop. Each search builds the statement again from those parameters, so they must last as long as
 * the dialog is open; they are reset after confirmation, cancellation or an error. Marks are
 * written to SEL in cdsMain and the grid is then reloaded from there.
 */
#include "lookup/TF_PesquisaGlobal7Report.h"

#include "platform/ui/Handler.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTableView>

namespace r10::lookup {

namespace {
constexpr QLatin1StringView Sel("SEL");
// The last grid column that bindGrid fills from the statement's fields in order; the active field
// has its own column, grdAtivo.
constexpr int LastDisplayColumn = 9;
constexpr int CheckColumnWidth = 41;

QCheckBox* statusBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}
} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(db::Connection* connection, QWidget* parent)
    : SearchDialog(QStringLiteral("F_PesquisaGlobal7Report"), QSize(526, 380), 57, connection, parent)
    , pnlAtivo(new QFrame(this))
    , chkAtivos(statusBox(QStringLiteral("chkAtivos"), QStringLiteral("Ativos"), pnlAtivo))
    , chkInativos(statusBox(QStringLiteral("chkInativos"), QStringLiteral("Inativos"), pnlAtivo))
    , cxGrid1DBTableView1(new QTableView(this))
    , pnlMultiplasSelecao(new QFrame(this)) {
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* activeLayout = new QHBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(4, 0, 4, 0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    activeLayout->addStretch();
    chkAtivos->setChecked(true);
    // clicked is emitted for the user's clicks but not for setChecked, so FormShow can reset the
    // boxes without starting a search.
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(); });
    // Added before setGrid, so the strip stands between the search area and the grid; the marking
    // panel is added after it and stands below.
    mainLayout()->addWidget(pnlAtivo);

    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    setGrid(cxGrid1DBTableView1);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->horizontalHeader()->setMinimumSectionSize(CheckColumnWidth);
    // Tab leaves the grid for the marking buttons; Space marks the current row.
    cxGrid1DBTableView1->setTabKeyNavigation(false);
    // Key presses go to the view that has the focus, while the filter set in setGrid watches only
    // its viewport.
    cxGrid1DBTableView1->installEventFilter(this);
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            [this] { ui::runHandler(this, [this] { cxGrid1DBTableView1DblClick(); }); });

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* markLayout = new QHBoxLayout(pnlMultiplasSelecao);
    markLayout->setContentsMargins(2, 0, 2, 0);
    // newValue receives a row's old SEL value and returns the new one, so the three buttons differ
    // only in that function.
    const auto markButton = [this, markLayout](const QString& name, const QString& glyph, const QString& hint,
                                               const std::function<int(int)>& newValue) {
        auto* button = new ui::ClickButton(name, glyph, pnlMultiplasSelecao);
        button->setToolTip(hint);
        button->setFixedSize(28, 27);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setOnClick([this, newValue](QObject*) { markRows(newValue); });
        markLayout->addWidget(button);
        return button;
    };
    b_SelecionarTodos = markButton(QStringLiteral("b_SelecionarTodos"), QStringLiteral("☑"),
                                   QStringLiteral("Selecionar Todos"), [](int) { return 1; });
    b_DesmarcarTodos = markButton(QStringLiteral("b_DesmarcarTodos"), QStringLiteral("☐"),
                                  QStringLiteral("Desmarcar Todos"), [](int) { return 0; });
    // Any value other than 0 counts as marked and becomes 0.
    b_InverterSelecao =
        markButton(QStringLiteral("b_InverterSelecao"), QStringLiteral("⇄"),
                   QStringLiteral("Inverter Seleção"), [](int old) { return old == 0 ? 1 : 0; });
    markLayout->addStretch();
    mainLayout()->addWidget(pnlMultiplasSelecao);
}

void TF_PesquisaGlobal7Report::ResetParametros() {
    parametrosPesquisa = TParametrosPesquisa();
}

// Drops whatever an earlier search added to the statement and takes the bound values anew, without
// opening anything.
void TF_PesquisaGlobal7Report::OpenConsultaBase() {
    m_statement = SearchStatement::wrap(parametrosPesquisa.Sql, QStringLiteral(") T"));
    m_boundValues = parametrosPesquisa.Parametros;
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    try {
        m_multiple = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multiple);
        // Only when the caller names no active field is the text of the statement looked at; the
        // name found here also makes the strip visible and joins the search condition.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            SearchStatement::asciiUpper(parametrosPesquisa.Sql).contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());

        // This first opening has no search condition, so rememberBaseRows learns whether the
        // caller's statement has rows at all.
        OpenConsultaBase();
        openStatement();
        rememberBaseRows(parametrosPesquisa.textoSemRegistros);
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        bindGrid(m_multiple);
        // Must follow bindGrid, which refills the list. The number counts from 1 over the entries
        // left there, without the active field and SEL: 2 selects index 1. A value that is not a
        // number becomes 0 and then -1, which selects nothing.
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
        m_focusRequest = true;

        std::optional<QStringList> values;
        if (exec() == Accepted) {
            // The values have to be read while cdsMain is still open. After a cancellation values
            // stays empty and done has already reset the parameters.
            values = chosenValues();
            ResetParametros();
        }
        cdsMain.close();
        model()->reload();
        return values;
    } catch (...) {
        // An error leaves the same state as a normal end, so the next Open does not start with old
        // parameters or rows.
        ResetParametros();
        cdsMain.close();
        model()->reload();
        throw;
    }
}

// Distributes the fields of the open dataset over the grid's fixed columns and fills the search
// list. cdsMain must be open, because the names come from its fields.
void TF_PesquisaGlobal7Report::bindGrid(bool multiple) {
    const QStringList names = fieldNames();
    const QString active = parametrosPesquisa.nomeCampoAtivo;
    ComboBox1->clear();
    ComboBox1->addItems(names);
    int activeEntry = -1;
    int selEntry = -1;
    QStringList columns(GridColumnCount);
    for (int i = 0; i < names.size(); ++i) {
        const QString upper = SearchStatement::asciiUpper(names.at(i));
        if (upper == active)
            activeEntry = i;
        if (multiple && upper == Sel)
            selEntry = i;
        // A statement with more columns than the grid offers shows the first ones.
        const int column = multiple ? i : i + 1;
        // With multiple selection field i goes to column i, so SEL selected first lands in column
        // 0; otherwise field 0 goes to column 1 and the check box column stays free. The last
        // field shown is therefore index 9 or index 8.
        if (column <= LastDisplayColumn)
            columns[column] = names.at(i);
    }
    // The active field is bound here as well, so the model has it although this column is hidden
    // below.
    columns[grdAtivo] = active;
    if (activeEntry >= 0)
        ComboBox1->removeItem(activeEntry);

    model()->setColumns(columns);
    model()->setCheckColumn(multiple ? int(grdColunSelecionado) : -1);
    model()->setActiveField(active);
    if (multiple)
        model()->setTitle(grdColunSelecionado, {});
    model()->reload();
    setCurrentRow(0);

    // Computed while SEL is still in the list but the active field is gone. SEL, CODIGO, NOME,
    // ATIVO leaves 3 entries, so columns 1 and 2 show and hiding starts at 3; without SEL, 2
    // entries plus 1 give the same 3.
    const int firstUnbound = multiple ? ComboBox1->count() : ComboBox1->count() + 1;
    cxGrid1DBTableView1->setColumnHidden(grdColunSelecionado, !multiple);
    for (int column = 1; column <= LastDisplayColumn; ++column)
        cxGrid1DBTableView1->setColumnHidden(column, column >= firstUnbound);
    cxGrid1DBTableView1->setColumnHidden(grdAtivo, true);

    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // Up to three entries share the width of the grid; with more, each column takes the width of
    // its contents. SEL still counts here.
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The check box column keeps its width whichever way the others share the grid.
    if (multiple) {
        header->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
        header->resizeSection(grdColunSelecionado, CheckColumnWidth);
    }

    // Removing the active field has moved later entries up by one: with the active field at 1 and
    // SEL at 2, SEL is now at 1. With SEL at 0 nothing has moved.
    if (selEntry >= 0)
        ComboBox1->removeItem(activeEntry >= 0 && activeEntry < selEntry ? selEntry - 1 : selEntry);
    fitSearchLists();
}

QStringList TF_PesquisaGlobal7Report::chosenValues() {
    QStringList values;
    // SEL stands before the caller's columns with multiple selection, so the result lies one field
    // further on.
    const int resultColumn = m_multiple ? ResultField + 1 : ResultField;
    if (!m_multiple) {
        syncCurrentRow();
        values.append(cdsMain.value(resultColumn).toString());
        return values;
    }
    // A single row is returned whether it is marked or not.
    if (cdsMain.recordCount() == 1) {
        cdsMain.first();
        values.append(cdsMain.value(resultColumn).toString());
        return values;
    }
    // Several rows with no mark give an empty list, which differs from the missing value that Open
    // returns on cancellation.
    for (int row = 0; row < cdsMain.recordCount(); ++row) {
        cdsMain.moveTo(row);
        if (cdsMain.value(Sel).toInt() == 1)
            values.append(cdsMain.value(resultColumn).toString());
    }
    return values;
}

// Resets the strip on each showing, before the click on Localizar, so that a search started here
// looks for active rows only.
void TF_PesquisaGlobal7Report::FormShow() {
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    focusSearchOrGrid();
    B_Localiza->performClick();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
    const QString active = parametrosPesquisa.nomeCampoAtivo;
    const bool activeStrip = !active.isEmpty();
    // The check comes before the statement is touched, so the grid keeps its present rows after
    // the message.
    if (activeStrip && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageService::information(
            this, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    {
        ui::WaitCursor wait;
        // Built from the caller's statement again, which drops an earlier search condition.
        OpenConsultaBase();
        m_statement.setWhere(searchCondition());
        // The line is appended after the ORDER BY marker, which is only a comment to the database,
        // so "AND ATIVO = 1" continues the WHERE condition. With both boxes checked an empty line
        // is added and the rows are not restricted.
        if (activeStrip) {
            if (chkAtivos->isChecked() && chkInativos->isChecked())
                m_statement.append({});
            else
                m_statement.append(
                    QStringLiteral("AND ") + active +
                    (chkAtivos->isChecked() ? QStringLiteral(" = 1") : QStringLiteral(" = 0")));
        }
        openStatement();
    }
    // A search started from a check box must not confirm the dialog just because one row is left.
    if (!vAtualizandoCheck)
        confirmOrStop();
}

void TF_PesquisaGlobal7Report::chkAtivosClick() {
    checkBoxSearch();
}

void TF_PesquisaGlobal7Report::chkInativosClick() {
    checkBoxSearch();
}

void TF_PesquisaGlobal7Report::checkBoxSearch() {
    ui::runHandler(this, [this] {
        // The rollback restores the flag even when the search throws; otherwise later searches
        // would no longer confirm a single row. The method is called directly, so the search also
        // runs while an empty box keeps Localizar disabled.
        const QScopedValueRollback updating(vAtualizandoCheck, true);
        B_LocalizaClick();
    });
}

void TF_PesquisaGlobal7Report::markRows(const std::function<int(int)>& newValue) {
    if (cdsMain.isEmpty())
        return;
    // The loop moves cdsMain through all rows and the model is reloaded afterwards, so the user's
    // row is noted here and made current again at the end. A missing row is -1, which
    // setCurrentRow ignores.
    const int current = cxGrid1DBTableView1->currentIndex().row();
    for (int row = 0; row < model()->rowCount(); ++row) {
        cdsMain.moveTo(row);
        cdsMain.edit();
        cdsMain.setValue(Sel, newValue(cdsMain.value(Sel).toInt()));
        cdsMain.post();
    }
    model()->reload();
    setCurrentRow(current);
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && m_multiple) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space with a modifier key goes on to the grid. Plain Space is claimed, so the view does
        // not handle it as well.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ui::runHandler(this, [this] { markCurrentRow([](int old) { return old == 0 ? 1 : 0; }); });
            return true;
        }
    }
    return SearchDialog::eventFilter(watched, event);
}

// Changes the row the user is on, so the grid's position is copied to cdsMain first. Just that row
// is reloaded, unlike in markRows, which has to restore the current row.
void TF_PesquisaGlobal7Report::markCurrentRow(const std::function<int(int)>& newValue) {
    if (cdsMain.isEmpty() || !syncCurrentRow())
        return;
    const int row = cdsMain.recNo();
    cdsMain.edit();
    cdsMain.setValue(Sel, newValue(cdsMain.value(Sel).toInt()));
    cdsMain.post();
    model()->reloadRow(row);
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    if (cdsMain.isEmpty())
        return;
    // The row is marked, not toggled, so double-clicking a marked row keeps it in the result;
    // other marked rows are returned with it.
    if (m_multiple)
        markCurrentRow([](int) { return 1; });
    B_OK->performClick();
}

void TF_PesquisaGlobal7Report::done(int result) {
    // A confirmed dialog keeps its parameters here, because Open resets them once it has read the
    // chosen values.
    if (result != Accepted)
        ResetParametros();
    SearchDialog::done(result);
}

} // namespace r10::lookup
