#pragma once

#include "lookup/DataSetTableModel.h"
#include "lookup/SearchStatement.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/ClickButton.h"

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace r10::db {
class Connection;
}

namespace r10::lookup {

// What the two lookup dialogs share: the tool bar (OK, Cancela, Localizar), the search area
// (column, operator, search text, case mode), the window and search-box menus with their keys
// (Enter confirms, Esc cancels, F3 searches; Enter in the search box searches), and the data
// chain query -> cdsMain -> grid model on the connection given.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // The connection every statement runs on (the module passes its main connection).
    void setConnection(db::Connection* connection);
    // Shown over the window it was opened from, not at the corner of the module's hidden owner.
    void setVisible(bool visible) override;

    static QString Predicado(const QString& operador, const QString& valor) {
        return SearchStatement::Predicado(operador, valor);
    }

    ui::ClickButton* B_OK;
    ui::ClickButton* B_Cancela;
    ui::ClickButton* B_Localiza;
    ui::ClickButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;
    // Over the empty grid: why it shows no row.
    QLabel* lblSemRegistros;
    db::ClientDataSet cdsMain;

protected:
    SearchDialog(const QString& name, QSize clientSize, int searchAreaHeight, db::Connection* connection,
                 QWidget* parent);

    // The derived dialog's grid, laid out below the search area; the model shows cdsMain.
    void setGrid(QTableView* grid);
    QTableView* grid() const { return m_grid; }
    DataSetTableModel* model() const { return m_model; }
    QVBoxLayout* mainLayout() const { return m_layout; }

    virtual void B_LocalizaClick() = 0;
    virtual void FormShow() = 0;
    // After every opening of cdsMain, successful or not, once the grid shows its rows.
    virtual void cdsMainAfterOpen() {}
    // Before the grid reads the rows of a new opening: a dialog whose grid shows every column
    // binds them here.
    virtual void bindColumns() {}

    // Runs m_statement: cdsMain closes and opens again and the grid shows the result, its first
    // row current. When the statement fails the grid is left empty and the error travels on.
    void openStatement();
    // Call after the caller's statement has run without a search condition: when it has no row,
    // the empty grid says noRowsText (a general text when empty) after every search; otherwise
    // an empty grid says that nothing meets the search.
    void rememberBaseRows(const QString& noRowsText);
    // The WHERE condition of the chosen column, operator, case mode and search text.
    QString searchCondition() const;
    // A search that found rows: one row confirms the dialog, more make the first row current and
    // end the command silently.
    void confirmOrStop();
    // Focus on the search box with its text selected when a focus request is set, else on the grid.
    void focusSearchOrGrid();
    // Makes the grid's current row the current row of cdsMain; false when there is none.
    bool syncCurrentRow();
    void setCurrentRow(int row);
    QStringList fieldNames() const;
    // After ComboBox1 is filled: no search list cuts an entry.
    void fitSearchLists();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    SearchStatement m_statement = SearchStatement::wrap({}, {});
    // Values bound by name to the caller's statement at every opening.
    QVariantMap m_boundValues;
    // The search box asks for the focus when the dialog shows (the dialog's tag).
    bool m_focusRequest = false;

private:
    void Localizar1Click();
    void showEmptyNote(bool failed);
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                       const std::function<void(QObject*)>& handler);

    db::Connection* m_connection = nullptr;
    std::unique_ptr<db::Query> m_query;
    QVBoxLayout* m_layout;
    QTableView* m_grid = nullptr;
    DataSetTableModel* m_model;
    // The show step runs before the modal loop: a confirmation then must not end the dialog.
    bool m_showing = false;
    bool m_baseEmpty = false;
    QString m_noRowsText;
};

} // namespace r10::lookup
