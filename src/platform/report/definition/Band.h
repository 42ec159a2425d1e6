#pragma once

#include "platform/report/definition/EventHandler.h"
#include "platform/report/definition/PrintObject.h"

#include <QString>

#include <vector>

namespace r10::report {

// A horizontal strip of a report printed as a whole: page header or footer, title, summary,
// group header or footer, column header or footer, or detail (once per row of the pipeline).
struct Band {
    Band() = default;
    Band(const QString& name, qreal heightMm, std::vector<PrintObject> objects = {}, bool dynamic = false);

    QString name;
    qreal heightMm = 0.0; // design height
    // A dynamic band grows with stretching content (subreports, regions, wrapped text); a static
    // band keeps its design height.
    bool dynamic = false;
    bool visible = true;
    // Starts on a new page (title, summary).
    bool newPage = false;
    // A heading that the headers repeated at the top of every page already show there (a subreport's
    // title that repeats its group's header for another row): it is left out where it would start
    // a page's body, and it moves to the next page rather than stand there without the first row it
    // heads (a title: the column heading and first detail of its report).
    bool omitAtPageTop = false;
    // Runs before the band's objects take their values, so what it sets shows in this very band.
    EventHandler beforePrint;
    std::vector<PrintObject> objects;

    // The object of that name in this band, its regions included; nullptr when absent.
    PrintObject* findObject(const QString& objectName);
};

} // namespace r10::report
