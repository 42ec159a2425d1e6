#include "data/DayCount.h"

#include <cmath>

namespace r10::data {

namespace {
constexpr qint64 MsPerDay = 86'400'000;
// Three hours.
constexpr double ClockToleranceDays = 0.125;

QDate dayZero() {
    return QDate(1899, 12, 30);
}
} // namespace

double toDayCount(const QDateTime& dateTime) {
    const qint64 days = dayZero().daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / MsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromDayCount(double days) {
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * MsPerDay);
    if (ms >= MsPerDay) {
        // The fraction rounded up to a whole day.
        ms = 0;
        whole += days < 0 ? -1 : 1;
    }
    return QDateTime(dayZero().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

bool clocksAgree(double serverDays, double localDays) {
    // Day counts carry binary rounding in their fraction: compared at millisecond resolution,
    // clocks exactly three hours apart fall on the bound and still agree.
    const qint64 tolerance = std::llround(ClockToleranceDays * MsPerDay);
    const qint64 difference = std::llround((localDays - serverDays) * MsPerDay);
    return -tolerance <= difference && difference <= tolerance;
}

} // namespace r10::data
