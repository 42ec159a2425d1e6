#pragma once

#include "forms/TCF_Print_Form7.h"
#include "platform/ui/DateEdit.h"
#include "reports/ph_register/PhRegisterReport.h"
#include "reports/ph_register/ReportFilter.h"

#include <QDate>

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace r10::db {
class Connection;
}

namespace r10::lookup {
class TF_PesquisaGlobal7Report;
}

namespace r10::ph {

struct RememberedFilter;

// "R10 - Registro de pH em Meias Carcaças": the filter window of the pH register. The user chooses
// a production line, a slaughter date, a situation and, optionally, lists of qualifications, lots
// and chambers (typed one per line or picked in the shared multi-selection lookup), then asks for
// the report on screen (B_Visualiza) or on the printer (B_Imprime).
//
// The window turns its controls into a ReportFilter and hands it to PhRegisterReport::open, which
// writes selection lists 2, 4 and 3 of CLAUSULA_IN, and generates the pages; the command line
// runs the same report, through the same open(), from a filter of its own. Every statement runs on
// the connection given, the module's main connection.
//
// Event handlers keep the names the window definition binds; they take the sender only when they
// use it.
class TF_RMapaRegistroPHV6 : public forms::TCF_Print_Form7 {
    Q_OBJECT
public:
    TF_RMapaRegistroPHV6(db::Connection& connection, lookup::TF_PesquisaGlobal7Report& pesquisa,
                         QWidget* parent = nullptr);

    QComboBox* DBLookupComboBoxLinha;
    // "dd/mm/yyyy", with a calendar; may be left empty.
    ui::DateEdit* cxDateEditDataAbate;
    QPlainTextEdit* edtDestinos;
    QPlainTextEdit* edtLote;
    QPlainTextEdit* edtCamara;
    ui::ClickButton* b_pesquisaDestino = nullptr;
    ui::ClickButton* btnLote = nullptr;
    ui::ClickButton* btnCamara = nullptr;
    QLabel* lblDestinos = nullptr;
    QLabel* txtLote = nullptr;
    QLabel* txtCamara = nullptr;
    QGroupBox* rgSituacao;

    void FormShow();
    void DBLookupComboBoxLinhaCloseUp();
    void b_pesquisaDestinoClick();
    void btnLoteClick();
    void btnCamaraClick();
    void edtDestinosExit();
    void edtLoteExit();
    void edtCamaraExit();
    // key: a Qt::Key; F3 opens the list's lookup.
    void edtDestinosKeyDown(int key);
    void edtLoteKeyDown(int key);
    void edtCamaraKeyDown(int key);
    // The report command of both B_Visualiza and B_Imprime, told apart by the sender.
    void B_VisualizaClick(QObject* sender) override;

    // The filter of the controls: line, date, situation and the counting lines of the three
    // lists. A lot or chamber line that is not a whole number throws r10::UserError naming the
    // line, before any selection list is written, with the focus on that line.
    ReportFilter readFiltro();

    // The date typed in cxDateEditDataAbate; null when the field is empty or holds no valid date.
    QDate dataAbate() const;
    // Refuses a slaughter date that is typed but is no date, before any statement, with the focus
    // back on the field; with blankRefused an empty field too.
    void checkDataAbate(bool blankRefused);
    void setDataAbate(const QDate& date);
    // ItemIndex of rgSituacao: 0 "Conforme", 1 "Não Conforme", 2 "Todas".
    int situacao() const;
    void setSituacao(int itemIndex);
    // ID_LINHA_PRODUCAO of the chosen line; 0 when the list is empty.
    double linhaProducao() const;

    // What the last report command handed the report, with the emission-date flag of the chosen
    // line's company. The flags and heading texts its lists became are
    // report().data().filterLists().
    const ReportFilter& filtro() const { return m_filtro; }
    PhRegisterReport& report() { return m_report; }

protected:
    void showEvent(QShowEvent* event) override;
    // The preview exports and archives with the report's properties and rows.
    void preparePreview(forms::TCF_Preview7& preview) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recall(const RememberedFilter& remembered);
    QPlainTextEdit* addList(const QString& name, const QString& title, ui::ClickButton*& button,
                            const QString& buttonName, QLabel*& label, const QString& labelName,
                            const QString& emptyText, int row);
    // Hands write the counting lines of the lot or chamber list as whole numbers. A line that is not
    // one ends the list there: write gets the numbers before it, then refuse() names the line.
    void writeWholeNumbers(QPlainTextEdit* list, const std::function<void(const QList<qint64>&)>& write);
    // The same numbers, all of them, or refuse() on the first line that is not one.
    QList<qint64> readWholeNumbers(QPlainTextEdit* list);
    // Puts the focus on the refused line of the lot or chamber list, selected for correction, and
    // throws r10::UserError naming it.
    [[noreturn]] void refuse(QPlainTextEdit* list, int line);
    // Opens the shared lookup on the named statement with its bound values and appends the chosen
    // values to the list. noRows: what the lookup says when it has nothing to offer, for an empty
    // list and for one that holds values already.
    void pesquisa(QPlainTextEdit* list, int chave, const QString& statement, const QVariantMap& parametros,
                  bool numeros, const std::array<QString, 2>& noRows,
                  void (TF_RMapaRegistroPHV6::*exitHandler)());
    // Tab goes into the situation group on its chosen item only: Space there changes nothing, the
    // arrows change the choice where the user sees it.
    void situationTabStop();
    QVariantMap empresaEData();
    void readImprimiDataEmissao();
    double codigoEmpresa();

    db::Connection& m_connection;
    lookup::TF_PesquisaGlobal7Report& m_pesquisa;
    PhRegisterReport m_report;
    ReportFilter m_filtro;
    QButtonGroup* m_situacao;
};

} // namespace r10::ph
