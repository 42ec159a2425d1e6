#pragma once

#include "platform/report/definition/Report.h"

namespace r10::ph {

// The page layout of the pH register, ppRelatorio: page setup, bands, groups, subreports and every
// printable object with its name, position (mm), font, colour and format.
//
// The definition carries no data and no behaviour: its pipelines (ppBDEPipeline1 on ppRelatorio,
// 2 to 8 on the child reports) are unset and its events unbound, so that PhRegisterReport binds
// both to its own tables and handlers. Child reports are named after their subreports
// (ppSubReport3 holds ppChildReport3, and so on).
class PhRegisterLayout {
public:
    // Caption of ppLabel17 in the page footer: who supplies the software.
    static QString supplierCaption() { return QStringLiteral("R10 - Qualidade"); }
    // Caption of ppLblNenhumaMeiaCarcaca, the one line in the body of a report that found nothing.
    static QString emptyReportCaption() {
        return QStringLiteral("Nenhuma meia carcaça encontrada para o filtro informado.");
    }
    // Caption of ppLblMeiasNaoImpressas, above a chamber's totals: how many of the half carcasses
    // they count print no row, their registration having no typification (count as printed).
    static QString notPrintedCaption(const QString& count) {
        return QStringLiteral("Meias carcaças não impressas (sem tipificação): %1").arg(count);
    }

    static report::Report build();
};

} // namespace r10::ph
