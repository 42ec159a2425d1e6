/*
 * Runs a fill as a FillRun stepped until step() returns false, then takes the finished document
 * from it.
 */
#include "platform/report/fill/ReportFiller.h"

namespace r10::report {

ReportFiller::ReportFiller()
    : ReportFiller(Options()) {}

ReportFiller::ReportFiller(Options options)
    : m_options(std::move(options)) {}

FillRun ReportFiller::start(Report& report) {
    // Names from the previous fill go before this run adds its own.
    m_eventLog.clear();
    return FillRun(report, m_measurer, m_options.locale, m_options.printTime, m_eventLog);
}

Document ReportFiller::fill(Report& report) {
    FillRun run = start(report);
    while (run.step()) {
    }
    return run.takeDocument();
}

} // namespace r10::report
