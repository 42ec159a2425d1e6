#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace r10::ph {

// What the user chose for one pH register report, whether in the filter window or on the command
// line, so that the report runs without any window.
//
// The three lists are the typed values of the window's lists (only the lines that count). The
// flags and heading texts are written by PhRegisterData::buildFiltros from the lists; until then
// they keep whatever the caller set (0 and empty by default).
struct ReportFilter {
    // Statement parameter SITUACAO.
    enum Situacao { Conforme = 0, NaoConforme = 1, Todas = 2 };

    double lineId = 0;     // ID_LINHA_PRODUCAO of the chosen production line
    QDate slaughterDate;   // DATA_ABATE; a null date finds nothing
    int situation = Todas; // 0, 1 or 2

    QStringList qualifications; // qualification acronyms (SIGLA), as typed: spaces are significant
    QList<qint64> lots;         // lot numbers (LOTE_ABATE.SEQUENCIA)
    QList<qint64> chambers;     // chamber codes (CAMARA.CODIGO_CAMARA)

    // 1 when the list of that kind restricts the report, 0 when it does not; any other value lets
    // no row pass the statements.
    int filtrarCamara = 0;
    int filtrarLote = 0;
    int filtrarProcedencia = 0;

    // The lists as printed in the report heading: "<Todas>" for an empty list.
    QString listaCamaraFiltro;
    QString listaLoteFiltro;
    QString listaProcedenciaFiltro;

    // The company of the chosen line wants the emission date printed in the page footer.
    bool ImprimiDataEmissao = false;

    // The heading text of a list: its entries joined by ", ", or "<Todas>" when there is none.
    static QString headingText(const QStringList& entries);
    // The situation as the report heading prints it ("Conforme", "Não Conforme", "Todas").
    static QString situationText(int situation);
};

} // namespace r10::ph
