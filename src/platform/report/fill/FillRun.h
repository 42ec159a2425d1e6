#pragma once

#include "platform/report/page/Document.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <memory>

namespace r10::report {

struct Report;
class TextMeasurer;

// One fill of a report, advanced a step at a time so that the caller can show the pages built so
// far and let its event loop run between steps. A step ends where the report's start (its
// before-print event, title and first page headers), one row of its pipeline with the group headers
// and footers around it, its end (the summary, the last page and the page numbers) or a page is
// done, whichever comes first: a row whose subreport runs over hundreds of pages takes as many
// steps. Everything runs on the caller's thread, events and pipelines included.
//
//     FillRun run = filler.start(report);
//     while (run.step())
//         show(run.pages());                // pages 0 .. completedPages() - 1 no longer change
//     Document pages = run.takeDocument();
//
// Destroying a run that has not finished abandons the fill (unwinding it where it stopped, the
// report's after-print event included); the report's pipelines are then left where the fill
// stopped. Made by ReportFiller::start(), which must outlive it.
class FillRun {
public:
    // Called by ReportFiller::start(): the measurer and the event log are the filler's.
    FillRun(Report& report, TextMeasurer& measurer, const QLocale& locale, const QDateTime& printTime,
            QStringList& eventLog);
    FillRun(FillRun&&) noexcept;
    FillRun& operator=(FillRun&&) noexcept;
    ~FillRun();

    // Runs the next step; false once the fill has finished (the step that finishes it included).
    // Errors from events and pipelines propagate and leave the run finished without a document.
    bool step();
    bool finished() const;

    // Pages that no later step changes except for their page numbers (and, rarely, a box stretched
    // behind a subreport that ran on): all pages once finished.
    int completedPages() const;
    // The completed pages, as a handle that shares them with the run (Document copies share their
    // pages): it grows as the run goes on, reads "Página N de …" on early pages until the end
    // gives the count, and keeps the pages built if the run is abandoned.
    Document pages() const;

    // The pages with their numbers, once finished; the run holds no pages afterwards.
    Document takeDocument();

private:
    class Fill;
    std::unique_ptr<Fill> m_fill;
};

} // namespace r10::report
