#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace platform {

// The regional long time format without a time-zone name: hours (with or
// without a leading zero), separator, minutes, separator, seconds, and an
// AM/PM marker in front or behind only where the region uses a 12-hour clock.
QString longTimeFormat(const QLocale& locale);
QString longTimeText(const QTime& time, const QLocale& locale = QLocale());

} // namespace platform
