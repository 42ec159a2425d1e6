#pragma once

#include "platform/report/definition/Report.h"
#include "platform/report/fill/FillRun.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/page/Document.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace r10::report {

// Produces the pages of a report: walks its pipeline, runs its events in the order the layout
// describes, fills and places its bands and breaks pages. Every fill starts afresh from the
// report's before-print event; the resulting Document is then shown and printed as it is.
//
// The main report prints in one column on its page setup, with its groups; child reports print
// inside their subreports, may have columns and have no groups. Errors from events and pipelines
// end the fill and propagate unchanged. Needs a QGuiApplication (fonts).
//
//     Report report = ...;                        // bands, objects, pipelines, events
//     ReportFiller filler;
//     const Document pages = filler.fill(report);  // once per generation
//     PdfExporter::write(pages, path);             // or PrinterExporter, PageRenderer::render
//
// fill() runs start()'s steps to the end; a window that shows pages while they are built runs the
// steps itself, between turns of its event loop.
class ReportFiller {
public:
    struct Options {
        // Printed by print-date system variables.
        QDateTime printTime = QDateTime::currentDateTime();
        // Separators of numbers (Brazilian Portuguese by default).
        QLocale locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    };

    ReportFiller();
    explicit ReportFiller(Options options);

    // Options of the next fills; the measured texts stay.
    void setOptions(Options options) { m_options = std::move(options); }

    Document fill(Report& report);
    // Starts a fill to be run step by step. The filler and the report must outlive the run.
    FillRun start(Report& report);

    const TextMeasurer& measurer() const { return m_measurer; }
    // For a report that measures texts as its bands will print them (its handlers decide by them).
    TextMeasurer& measurer() { return m_measurer; }

    // Names of the handlers the last fill ran (or the running one has run so far), in order.
    const QStringList& eventLog() const { return m_eventLog; }

private:
    Options m_options;
    // Kept across fills: widths measured once serve every later generation.
    TextMeasurer m_measurer;
    QStringList m_eventLog;
};

} // namespace r10::report
