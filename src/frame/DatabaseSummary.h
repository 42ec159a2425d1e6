#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace r10::db {
class Connection;
}

namespace r10::frame {

// A short account of the database for the session's current company: the company, its
// production lines, and per slaughter day its chamber openings and half carcasses.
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

    // Reads the summary on an open connection whose session is prepared. Database errors reach
    // the caller.
    static DatabaseSummary read(db::Connection& connection);

    // The summary as Portuguese lines for the command line, dates in the short date format.
    QString text() const;
};

} // namespace r10::frame
