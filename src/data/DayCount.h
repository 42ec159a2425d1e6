#pragma once

#include <QDateTime>

namespace r10::data {

// Date-times as the host product counts them: days since 30/12/1899 00:00, the time of day as the
// fraction, in double precision. Before that day the whole part counts back and the fraction
// still runs forward from midnight (-1.25 is 29/12/1899 06:00). Values are local date-times;
// conversions keep milliseconds.
double toDayCount(const QDateTime& dateTime);
QDateTime fromDayCount(double days);

// The clock check of the modal report: the server's S and the local L (day counts) agree when
// S - 0.125 <= L <= S + 0.125, the bounds included.
bool clocksAgree(double serverDays, double localDays);

} // namespace r10::data
