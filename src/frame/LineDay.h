#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace r10::db {
class Connection;
}

namespace r10::ph {
struct ReportFilter;
}

namespace r10::frame {

// What one production line's slaughter day holds, in the values the report's filter takes: the
// chambers by code (CAMARA.CODIGO_CAMARA, as the chamber lookup shows them), the lot numbers and
// the qualification acronyms. Only active cooling chambers count, as in the report.
struct LineDay {
    struct Chamber {
        qint64 code = 0; // CODIGO_CAMARA: what --chamber and the lookup take
        QString number;  // NUMERO_CAMARA: what the report prints as "Câmara: N"
        QString description;
        int openings = 0;
    };
    struct Lot {
        qint64 number = 0; // LOTE_ABATE.SEQUENCIA
        int animals = 0;
    };
    struct Qualification {
        QString acronym; // DESTINO_ABATE.SIGLA
        int halves = 0;
    };

    QList<Chamber> chambers;             // by code
    QList<Lot> lots;                     // by number
    QList<Qualification> qualifications; // by acronym

    bool isEmpty() const { return chambers.isEmpty(); }

    // Reads the day on an open connection whose session is prepared; database errors reach the caller.
    static LineDay read(db::Connection& connection, double lineId, const QDate& day);

    // The values joined by ", ", in order.
    QString chamberCodes() const;
    QString lotNumbers() const;
    QString acronyms() const;

    // One Portuguese sentence per value of the filter's lists that does not occur in the day (the
    // report then shows nothing for it); qualifications compare in upper case.
    QStringList absentFromFilter(const ph::ReportFilter& filter) const;
};

} // namespace r10::frame
