/*
 * Runs a caller's statement in a modal dialog and returns one field of the chosen row. Open wraps
 * the statement, opens it and fills the search lists before the modal loop starts. Afterwards a
 * search replaces only the condition and a title click only the order, so each keeps the other's
 * effect, and both finish in openStatement.
 */
#include "lookup/TF_PesquisaGlobal7.h"

#include "platform/ui/Handler.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>

namespace r10::lookup {

namespace {
// Used for both the grid and the search list: the column is kept from the user but stays in
// cdsMain and still counts in resultField.
bool isRowId(const QString& name) {
    return SearchStatement::asciiUpper(name) == QLatin1String("ROWID");
}
} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(db::Connection* connection, QWidget* parent)
    : SearchDialog(QStringLiteral("F_PesquisaGlobal7"), QSize(506, 360), 54, connection, parent)
    , DBGrid1(new QTableView(this)) {
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    setGrid(DBGrid1);
    QFont titleFont = DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->setTabKeyNavigation(true);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DBGrid1TitleClick(column); });
}

std::optional<QVariant> TF_PesquisaGlobal7::Open(const QString& sql, int resultField, int defaultField,
                                                 int defaultOperator, pgStyle style,
                                                 const QString& orderField) {
    m_statement = SearchStatement::wrap(sql, QStringLiteral(")"));
    // The order goes after the ORDER BY marker, so a later title click replaces it.
    if (!orderField.trimmed().isEmpty())
        m_statement.append(QStringLiteral("ORDER BY ") +
                           SearchStatement::quoteIdentifier(orderField.trimmed()));
    // Armed before the first opening, so the data is closed on every way out. The returned value
    // is read before the guard runs.
    const auto closeData = qScopeGuard([this] {
        cdsMain.close();
        model()->reload();
    });
    openStatement();
    rememberBaseRows({});

    const bool wordSearch = style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    m_focusRequest = wordSearch;
    if (wordSearch) {
        const QStringList names = fieldNames();
        ComboBox1->clear();
        ComboBox1->addItems(names);
        // Selected before ROWID is removed because defaultField counts all columns: with ROWID,
        // CODIGO, NOME and 3, index 2 is NOME, which stays selected when it moves to index 1.
        ComboBox1->setCurrentIndex(defaultField - 1);
        for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
            if (isRowId(names.at(i))) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        ComboBox2->setCurrentIndex(defaultOperator - 1);
        fitSearchLists();
    }

    if (exec() != Accepted)
        return std::nullopt;
    // Confirmed on an empty result: a null value, as an empty dataset's field reads.
    return syncCurrentRow() ? cdsMain.value(resultField - 1) : QVariant();
}

void TF_PesquisaGlobal7::bindColumns() {
    model()->setColumns(fieldNames());
}

void TF_PesquisaGlobal7::cdsMainAfterOpen() {
    // Column visibility is set again after each opening, by field name and not by position.
    for (int column = 0; column < model()->columnCount(); ++column)
        DBGrid1->setColumnHidden(column, isRowId(model()->fieldOf(column)));
}

void TF_PesquisaGlobal7::FormShow() {
    focusSearchOrGrid();
}

void TF_PesquisaGlobal7::B_LocalizaClick() {
    {
        // The inner block ends the wait cursor before confirmOrStop, which may close the dialog or
        // throw.
        ui::WaitCursor wait;
        m_statement.setWhere(searchCondition());
        openStatement();
    }
    confirmOrStop();
}

void TF_PesquisaGlobal7::DBGrid1DblClick() {
    ui::runHandler(this, [this] { B_OK->performClick(); });
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column) {
    ui::runHandler(this, [this, column] {
        ui::WaitCursor wait;
        m_statement.setOrderBy(model()->fieldOf(column));
        openStatement();
    });
}

} // namespace r10::lookup
