/*
 * Builds the document properties of an exported register from a filter, the heading texts of its
 * lists, a line description and a user. The overload that takes a report gathers these from the
 * report's data and connection and hands them to the other one, so the wording of title and
 * subject is kept in one place.
 */
#include "reports/ph_register/PhRegisterMetadata.h"

#include "platform/db/Connection.h"
#include "reports/ph_register/PhRegisterReport.h"

namespace r10::ph {

QString PhRegisterMetadata::title(const QString& lineDescription, const QDate& slaughterDate) {
    // Both values go into one arg() call, which fills the places in a single pass: a description
    // that itself contains "%2" is left as it stands.
    return QStringLiteral("Registro de pH em Meias Carcaças – %1 – %2")
        .arg(lineDescription.trimmed(), slaughterDate.toString(QStringLiteral("dd/MM/yyyy")));
}

report::PdfMetadata PhRegisterMetadata::of(const ReportFilter& filter,
                                           const PhRegisterData::FilterLists& lists,
                                           const QString& lineDescription, const QString& user) {
    report::PdfMetadata metadata;
    metadata.title = title(lineDescription, filter.slaughterDate);
    metadata.author = user;
    metadata.subject = QStringLiteral("pH das meias carcaças nas câmaras de resfriamento e as habilitações "
                                      "para as quais cada uma está conforme. Situação: %1; câmaras: %2; "
                                      "lotes: %3; habilitações: %4.")
                           .arg(ReportFilter::situationText(filter.situation), lists.listaCamaraFiltro,
                                lists.listaLoteFiltro, lists.listaProcedenciaFiltro);
    return metadata;
}

report::PdfMetadata PhRegisterMetadata::of(PhRegisterReport& report) {
    PhRegisterData& data = report.data();
    const ReportFilter& filter = data.filter();
    db::ClientDataSet& lines = data.cds_LinhaProducao();
    if (!lines.isActive())
        data.openLinhaProducao();
    // locate() leaves the cursor on the row it finds, and text() reads from there. A line id with
    // no row falls back to the number without decimals: 12.0 gives "12".
    const QString line = lines.locate(QStringLiteral("ID_LINHA_PRODUCAO"), filter.lineId)
                             ? lines.text(QStringLiteral("DESCRICAO"))
                             : QString::number(filter.lineId, 'f', 0);
    return of(filter, data.filterLists(), line, data.connection().param(db::ConnectionParams::UserName()));
}

} // namespace r10::ph
