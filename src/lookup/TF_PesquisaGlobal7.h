#pragma once

#include "lookup/SearchDialog.h"
#include "lookup/pgStyle.h"

#include <QVariant>

#include <optional>

namespace r10::lookup {

// Modal dialog that shows the rows of a caller's statement in a read-only grid and returns one
// column's value of the row the user chooses. In word-search style it adds the search bar; a click
// on a column title re-sorts the rows on the database side.
class TF_PesquisaGlobal7 : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(db::Connection* connection = nullptr, QWidget* parent = nullptr);

    // SQL: a SELECT without closing semicolon. ResultField and DefaultField count from 1 over all
    // columns of the statement, DefaultOperator from 1 over the operators; OrderField may be empty.
    // Returns the value of column ResultField of the chosen row, with its database type, or
    // nothing when the user cancelled. An error while opening the statement travels to the caller.
    std::optional<QVariant> Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField);

    QTableView* DBGrid1;

protected:
    void B_LocalizaClick(QObject* Sender) override;
    void FormShow() override;
    void bindColumns() override;
    void cdsMainAfterOpen() override;

private:
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
};

} // namespace r10::lookup
