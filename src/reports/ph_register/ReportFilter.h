#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace r10::ph {

// What the user chose for one pH register report, whether in the filter window or on the command
// line, so that the report runs without any window. A value the report only reads: what the lists
// become (the statements' flags and the heading texts) is the data's (PhRegisterData::FilterLists).
struct ReportFilter {
    // Statement parameter SITUACAO.
    enum Situacao { Conforme = 0, NaoConforme = 1, Todas = 2 };

    double lineId = 0;     // ID_LINHA_PRODUCAO of the chosen production line
    QDate slaughterDate;   // DATA_ABATE; a null date finds nothing
    int situation = Todas; // 0, 1 or 2

    QStringList qualifications; // qualification acronyms (SIGLA), as typed: spaces are significant
    QList<qint64> lots;         // lot numbers (LOTE_ABATE.SEQUENCIA)
    QList<qint64> chambers;     // chamber codes (CAMARA.CODIGO_CAMARA)

    // The company of the chosen line wants the emission date printed in the page footer
    // (PhRegisterData::readImprimiDataEmissao).
    bool imprimiDataEmissao = false;

    // The heading text of a list: its entries joined by ", ", or "<Todas>" when there is none.
    static QString headingText(const QStringList& entries);
    // The situation as the report heading prints it ("Conforme", "Não Conforme", "Todas").
    static QString situationText(int situation);
    // A lot number or chamber code as typed, in the filter window's lists or on the command line,
    // read as the platform reads a whole number: leading blanks and a sign are accepted, nothing
    // after the digits, not even a blank; the value must fit 32 bits. Nothing when it is no such
    // number.
    static std::optional<qint64> wholeNumber(const QString& text);
};

} // namespace r10::ph
