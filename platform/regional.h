#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace platform {

// The regional long time format as the clock shows it: the hours (with or
// without a leading zero, 0 to 23, or 1 to 12 where the region uses a 12-hour
// clock), the regional time separator, the minutes in two digits, the
// separator, the seconds in two digits; for a 12-hour clock the region's own
// AM/PM text, with a blank, in front or behind as the region puts it. No
// time-zone name and no other word of the regional format.
QString longTimeFormat(const QLocale& locale);
QString longTimeText(const QTime& time, const QLocale& locale = QLocale());

} // namespace platform
