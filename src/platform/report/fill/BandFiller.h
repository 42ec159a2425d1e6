#pragma once

#include "platform/report/definition/Report.h"
#include "platform/report/fill/FilledBand.h"
#include "platform/report/fill/FilledFlow.h"
#include "platform/report/fill/TextMeasurer.h"
#include "platform/report/fill/ValueFormatter.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <unordered_map>

namespace r10::report {

// Fills bands: runs their events, gives their objects values from the current rows, measures and
// breaks their texts and stretches them (the prepare and stretch steps). Child reports of
// subreports are filled as their placement reads them (FilledFlow), each from its pipeline's first
// row.
class BandFiller {
public:
    // eventLog receives the name of every handler run.
    BandFiller(TextMeasurer& measurer, const ValueFormatter& formatter, const QDateTime& printTime,
               QStringList& eventLog);

    // Runs a bound event and records its handler's name in the event log.
    void run(const EventHandler& event);

    // Starts the data sums of a report from zero.
    void resetSums(Report& report);
    // Adds the current row to the data sums of a report (after each printed detail row).
    void accumulateSums(Report& report);

    // Runs the band's before-print event, then fills its visible objects; nothing when the band
    // is hidden. owner is the report whose pipeline the band's data objects read.
    std::optional<FilledBand> fillBand(Band& band, Report& owner);

    // Text of a page-number system variable; a pageCount of 0 is not known yet.
    static QString pageText(SystemVariableKind variable, int pageNumber, int pageCount);

private:
    // Adds the object's parts to band; returns how far its bottom went below its design bottom.
    qreal fillObject(PrintObject& object, Report& owner, const Band& band, FilledBand& filled);
    qreal fillText(PrintObject& object, Report& owner, const Band& band, FilledBand& filled);
    QString textOf(const PrintObject& object, Report& owner) const;

    TextMeasurer& m_measurer;
    const ValueFormatter& m_formatter;
    QDateTime m_printTime;
    QStringList& m_eventLog;
    std::unordered_map<const PrintObject*, double> m_sums;
};

} // namespace r10::report
