#include "regional.h"

#include <QList>

namespace platform {

namespace {

// One piece of a Qt time format: a field, or literal text (quoted text with
// its quotes resolved, or characters that are no field).
struct Piece {
    enum Kind { Hour, Minute, Second, Marker, Zone, Literal, Other } kind;
    QString text;
};

QList<Piece> piecesOf(const QString& format)
{
    QList<Piece> pieces;
    auto literal = [&pieces](const QString& text) {
        if (!pieces.isEmpty() && pieces.last().kind == Piece::Literal)
            pieces.last().text += text;
        else
            pieces.append({Piece::Literal, text});
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text; two quotes stand for one, inside or outside.
            if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            while (i < format.size()) {
                if (format.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += format.at(i++);
            }
            literal(text);
            continue;
        }
        if (!c.isLetter()) {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format.at(end) == c)
            ++end;
        Piece::Kind kind = Piece::Other;
        switch (c.unicode()) {
        case 'h':
        case 'H':
            kind = Piece::Hour;
            break;
        case 'm':
            kind = Piece::Minute;
            break;
        case 's':
            kind = Piece::Second;
            break;
        case 't':
            kind = Piece::Zone;
            break;
        // A or a, alone or with P or p after it, is Qt's AM/PM text; B and b
        // are the day periods of the region's data (before noon, after noon),
        // which Qt itself does not know and would show as a letter.
        case 'a':
        case 'A':
            kind = Piece::Marker;
            end = i + 1;
            if (end < format.size()
                && (format.at(end) == QLatin1Char('p') || format.at(end) == QLatin1Char('P')))
                ++end;
            break;
        case 'b':
        case 'B':
            kind = Piece::Marker;
            break;
        default:
            break;
        }
        pieces.append({kind, format.mid(i, end - i)});
        i = end;
    }
    return pieces;
}

qsizetype indexOf(const QList<Piece>& pieces, Piece::Kind kind)
{
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (pieces.at(i).kind == kind)
            return i;
    return -1;
}

// A time separator is a mark: no letter, digit or blank.
bool isSeparator(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.isLetterOrNumber() || c.isSpace())
            return false;
    return true;
}

// The text between the hours and the minutes of a format, if it is a mark.
QString separatorOf(const QString& format)
{
    const QList<Piece> pieces = piecesOf(format);
    const qsizetype hour = indexOf(pieces, Piece::Hour);
    const qsizetype minute = indexOf(pieces, Piece::Minute);
    if (hour < 0 || minute != hour + 2 || pieces.at(hour + 1).kind != Piece::Literal)
        return QString();
    const QString text = pieces.at(hour + 1).text;
    return isSeparator(text) ? text : QString();
}

QString quoted(QString text)
{
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString longTimeFormat(const QLocale& locale)
{
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    const QList<Piece> pieces = piecesOf(longFormat);
    const qsizetype hour = indexOf(pieces, Piece::Hour);
    const qsizetype marker = indexOf(pieces, Piece::Marker);
    const QString hourField = hour >= 0 ? pieces.at(hour).text : QStringLiteral("HH");
    const bool leadingZero = hourField.size() >= 2;
    // A 12-hour clock is one whose hours are h with an AM/PM text beside them.
    const bool twelveHours = hourField.at(0) == QLatin1Char('h') && marker >= 0;

    // The separator of the long format; where that has unit words in its
    // place ("9시 5분 3초", "9 h 05 min 03 s"), the one of the short format,
    // and the colon where neither has one.
    QString separator = separatorOf(longFormat);
    if (separator.isEmpty())
        separator = separatorOf(locale.timeFormat(QLocale::ShortFormat));
    if (separator.isEmpty())
        separator = QStringLiteral(":");

    QString hours = twelveHours ? QStringLiteral("h") : QStringLiteral("H");
    if (leadingZero)
        hours += hours;
    const QString body = hours + quoted(separator) + QStringLiteral("mm") + quoted(separator)
        + QStringLiteral("ss");
    if (!twelveHours)
        return body;
    // aP: the region's own AM/PM text, as it is written there.
    return marker < hour ? QStringLiteral("aP ") + body : body + QStringLiteral(" aP");
}

QString longTimeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, longTimeFormat(locale));
}

} // namespace platform
