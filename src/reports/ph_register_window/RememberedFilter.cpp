/*
 * Keeps the last filter in one settings group, which load(), save() and forget() each reach
 * through a short-lived object from store().
 */
#include "reports/ph_register_window/RememberedFilter.h"

#include <QSettings>

#include <memory>

namespace r10::ph {

namespace {

// An INI file rather than the Windows registry: the same on every system, and a user may delete it.
std::unique_ptr<QSettings> store() {
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QStringLiteral("R10"), QStringLiteral("r10"));
    // The group stays open for the object's whole life, so callers use the bare keys.
    settings->beginGroup(QStringLiteral("TF_RMapaRegistroPHV6"));
    return settings;
}

constexpr QLatin1String LineKey("linha");
constexpr QLatin1String SituationKey("situacao");
constexpr QLatin1String QualificationsKey("habilitacoes");
constexpr QLatin1String LotsKey("lotes");
constexpr QLatin1String ChambersKey("camaras");

} // namespace

std::optional<RememberedFilter> RememberedFilter::load() {
    const std::unique_ptr<QSettings> settings = store();
    // The line key marks a saved filter: without it the other keys are not read.
    if (!settings->contains(LineKey))
        return std::nullopt;
    RememberedFilter remembered;
    remembered.lineId = settings->value(LineKey).toDouble();
    const int situation = settings->value(SituationKey, ReportFilter::Todas).toInt();
    // A number outside 0 to 2, such as 7, leaves the default Todas.
    if (situation >= ReportFilter::Conforme && situation <= ReportFilter::Todas)
        remembered.situation = situation;
    remembered.qualifications = settings->value(QualificationsKey).toString();
    remembered.lots = settings->value(LotsKey).toString();
    remembered.chambers = settings->value(ChambersKey).toString();
    return remembered;
}

void RememberedFilter::save() const {
    // Destroying the object at the end of the method writes the values out.
    const std::unique_ptr<QSettings> settings = store();
    settings->setValue(LineKey, lineId);
    settings->setValue(SituationKey, situation);
    settings->setValue(QualificationsKey, qualifications);
    settings->setValue(LotsKey, lots);
    settings->setValue(ChambersKey, chambers);
}

void RememberedFilter::forget() {
    // The empty key removes what the open group holds and leaves the rest of the INI file.
    store()->remove(QString());
}

} // namespace r10::ph
