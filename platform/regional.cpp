#include "regional.h"

namespace platform {

QString longTimeFormat(const QLocale& locale)
{
    // Qt's long time format ends in a time-zone name ("t"); the clock shows
    // none. Quoted literal text is kept as it stands.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
        } else {
            out += c;
        }
    }
    // Removing the name may leave empty brackets, a blank at an end or two
    // blanks side by side.
    out.remove(QLatin1String("[]"));
    out.remove(QLatin1String("()"));
    out = out.trimmed();
    while (out.contains(QLatin1String("  ")))
        out.replace(QLatin1String("  "), QLatin1String(" "));
    return out;
}

QString longTimeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

} // namespace platform
