/*
 * Looks up objects, bands and child reports by name through a whole tree of reports. The three
 * lookups share one walk, which visits a report before the subreports inside it and stops at the
 * first match; they throw when it ends without one. The walk relies on bands(), which lists
 * pointers to the bands in place, so what a lookup returns is the definition itself and can be
 * changed directly.
 */
#include "platform/report/definition/Report.h"

#include "platform/core/Error.h"

#include <functional>

namespace r10::report {

namespace {

// Visits this report and every child report below it until visit returns true.
bool visitReports(Report& report, const std::function<bool(Report&)>& visit) {
    if (visit(report))
        return true;
    for (Band* band : report.bands()) {
        // A stack reaches subreports nested in regions. It pops the last object first, so with
        // subreports A then B in one band, B and everything below it is visited before A.
        std::vector<PrintObject*> pending;
        for (PrintObject& object : band->objects)
            pending.push_back(&object);
        while (!pending.empty()) {
            PrintObject* object = pending.back();
            pending.pop_back();
            for (PrintObject& child : object->children)
                pending.push_back(&child);
            if (object->childReport && visitReports(*object->childReport, visit))
                return true;
        }
    }
    return false;
}

// The first band, in this report or below it, for which match returns true; nullptr when none.
Band* findBand(Report& root, const std::function<bool(Band&)>& match) {
    Band* found = nullptr;
    visitReports(root, [&](Report& report) {
        for (Band* band : report.bands()) {
            if (match(*band)) {
                found = band;
                return true;
            }
        }
        return false;
    });
    return found;
}

} // namespace

std::vector<Band*> Report::bands() {
    std::vector<Band*> result;
    const auto add = [&result](std::optional<Band>& band) {
        if (band)
            result.push_back(&*band);
    };
    add(pageHeader);
    add(title);
    add(columnHeader);
    for (Group& group : groups)
        result.push_back(&group.header);
    add(detail);
    // Footers close the innermost group first: groups A, B give header A, header B, detail, footer
    // B, footer A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        result.push_back(&it->footer);
    add(columnFooter);
    add(summary);
    add(pageFooter);
    return result;
}

PrintObject& Report::object(const QString& objectName) {
    PrintObject* found = nullptr;
    // The assignment keeps the object itself, as findBand returns just the band that holds it.
    findBand(*this, [&](Band& band) { return (found = band.findObject(objectName)) != nullptr; });
    if (!found)
        throw Error(QStringLiteral("Objeto '%1' não encontrado no relatório").arg(objectName));
    return *found;
}

Band& Report::band(const QString& bandName) {
    Band* found = findBand(*this, [&](Band& band) { return band.name == bandName; });
    if (!found)
        throw Error(QStringLiteral("Banda '%1' não encontrada no relatório").arg(bandName));
    return *found;
}

Report& Report::childReport(const QString& reportName) {
    Report* found = nullptr;
    // The walk starts at this report, so its own name matches too, ahead of a child with the same
    // name.
    visitReports(*this, [&](Report& report) {
        if (report.name != reportName)
            return false;
        found = &report;
        return true;
    });
    if (!found)
        throw Error(QStringLiteral("Relatório '%1' não encontrado").arg(reportName));
    return *found;
}

} // namespace r10::report
