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

    // sql: a SELECT without closing semicolon. resultField and defaultField count from 1 over all
    // columns of the statement, defaultOperator from 1 over the operators; orderField may be empty.
    // Returns the value of column resultField of the chosen row, with its database type, or
    // nothing when the user cancelled. An error while opening the statement travels to the caller.
    std::optional<QVariant> Open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style, const QString& orderField);

    QTableView* DBGrid1;

protected:
    void B_LocalizaClick() override;
    void FormShow() override;
    void bindColumns() override;
    void cdsMainAfterOpen() override;

private:
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
};

} // namespace r10::lookup
