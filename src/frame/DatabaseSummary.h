#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace r10::db {
class Connection;
}

namespace r10::frame {

// A short account of the database for the session's current company: the company, its
// production lines, per slaughter day its chamber openings and half carcasses, and the lines the
// user may report on.
struct DatabaseSummary {
    struct Day {
        QDate day;
        int chamberOpenings = 0;
        int halfCarcasses = 0;
    };

    double company = 0;        // the session's company code
    bool companyFound = false; // whether EMPRESA has a row for it
    QString sif;
    QString cidade;
    QString uf;
    int productionLines = 0;
    std::vector<Day> days; // in date order

    // A production line the session's user may report on, as the filter window lists them.
    struct Line {
        qint64 id = 0; // ID_LINHA_PRODUCAO
        qint64 company = 0;
        QString description;
    };
    std::vector<Line> lines; // the session's company first, then by description

    // Reads the summary on an open connection whose session is prepared. Database errors reach
    // the caller.
    static DatabaseSummary read(db::Connection& connection);

    // The summary as Portuguese lines for the command line, dates in the short date format.
    QString text() const;
};

} // namespace r10::frame
