#pragma once

#include "lookup/SearchDialog.h"
#include "lookup/TParametrosPesquisa.h"

#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;

namespace r10::lookup {

// Modal dialog that shows the rows of a caller's statement and lets the user pick rows: by ticking
// a check box per row (multiple-selection mode) or by the current row (single mode). A search bar
// narrows the rows; when the rows carry an active flag, Ativos/Inativos filter them and inactive
// rows are drawn in red. One instance serves every caller: set parametrosPesquisa, call Open.
class TF_PesquisaGlobal7Report : public SearchDialog {
    Q_OBJECT
public:
    // Grid columns: the check box, nine display columns, the hidden active flag.
    enum GridColumn { grdColunSelecionado = 0, grdAtivo = 10, GridColumnCount = 11 };

    explicit TF_PesquisaGlobal7Report(db::Connection* connection = nullptr, QWidget* parent = nullptr);

    // Shows the dialog modally on parametrosPesquisa. Returns the result-column values of the
    // marked rows in statement order (or the one row's value when the result has exactly one
    // row; in single mode the current row's value), nulls as empty texts; nothing when the user
    // cancelled. Every Open ends with the parameters reset; an error while opening travels to
    // the caller.
    std::optional<QStringList> Open();
    void ResetParametros();

    TParametrosPesquisa parametrosPesquisa;
    // The result column, counted from 0 over the statement's columns, after SEL in
    // multiple-selection mode.
    int ResultField = 0;

    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QTableView* cxGrid1DBTableView1;
    QFrame* pnlMultiplasSelecao;
    ui::ClickButton* b_SelecionarTodos;
    ui::ClickButton* b_DesmarcarTodos;
    ui::ClickButton* b_InverterSelecao;

protected:
    void B_LocalizaClick() override;
    void FormShow() override;
    // FormCloseQuery: any end but OK resets the parameters; the close is never refused.
    void done(int result) override;
    // Space in the grid ticks or unticks the current row (multiple-selection mode).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenConsultaBase();
    void bindGrid(bool multiple);
    QStringList chosenValues();
    void chkAtivosClick();
    void chkInativosClick();
    void checkBoxSearch();
    // Sets SEL of every row the grid shows to newValue(old value), then returns to the current row.
    void markRows(const std::function<int(int)>& newValue);
    void cxGrid1DBTableView1DblClick();
    // Sets SEL of the grid's current row to newValue(old value).
    void markCurrentRow(const std::function<int(int)>& newValue);

    bool vAtualizandoCheck = false;
    bool m_multiple = false;
};

} // namespace r10::lookup
