#pragma once

#include "platform/report/definition/Band.h"
#include "platform/report/definition/ColumnLayout.h"
#include "platform/report/definition/DataPipeline.h"
#include "platform/report/definition/EventHandler.h"
#include "platform/report/definition/Group.h"
#include "platform/report/definition/PageSetup.h"

#include <QString>

#include <optional>
#include <vector>

namespace r10::report {

// A banded report definition: the main report, or the child report of a subreport. A plain
// value; event handlers change it (captions, visibility, colours) while it is being filled.
//
// Order of printing: page header on every page (its before-print event at every page), title once,
// column header at the top of every column, groups (header, rows, footer), detail once per row of
// the pipeline from the first row (once when there is no pipeline), column footer, summary once
// after the last row, page footer at the foot of every page. A child report whose pipeline is
// empty prints its title and summary only.
struct Report {
    QString name;
    // The title of the pages a fill makes (Document::title): a print job's name, a PDF's title.
    QString documentName = QStringLiteral("Report");
    PageSetup pageSetup;
    // Not owned; must outlive every fill. Data objects of this report's bands read its current row.
    DataPipeline* pipeline = nullptr;
    ColumnLayout columns;
    // At most this many detail bands per page (0: no limit).
    int maxDetailsPerPage = 0;
    // Runs once at the start of every fill of this report, before anything is laid out.
    EventHandler beforePrint;
    // Runs once at the end of every fill that started: after the last page, after an error, or
    // as an abandoned run unwinds (the report can let go of what it still reads). Must not throw.
    EventHandler afterPrint;

    std::optional<Band> pageHeader;
    std::optional<Band> title;
    std::optional<Band> columnHeader;
    std::vector<Group> groups; // outermost first
    std::optional<Band> detail;
    std::optional<Band> columnFooter;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;

    // Lookups through this report and its child reports. The returned references stay valid while
    // the definition's structure (bands, objects, children) is not changed. Throws r10::Error when
    // the name is unknown.
    PrintObject& object(const QString& objectName);
    Band& band(const QString& bandName);
    Report& childReport(const QString& reportName);

    // Every band of this report (not of its children), in printing order.
    std::vector<Band*> bands();
};

} // namespace r10::report
