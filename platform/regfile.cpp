/*
 * Turns a registry export into a list of lines, looks values up in that list, edits it and writes
 * it out again. parse takes the format from the first bytes; LineReader then cuts and decodes one
 * line at a time, Scanner takes its text apart, and hexBytes draws further lines from the same
 * reader when a list of bytes continues. A stored line holds its raw bytes beside the name and
 * value read from them: bytes() writes the raw bytes, lookups use the parsed parts, so an edit
 * must replace both, as encodedLine does. The header stays at index 0, and insert relies on it.
 */
#include "regfile.h"

#include "windows1252.h"

#include <QtEndian>

namespace platform {

namespace {

const QString regedit4Header = QStringLiteral("REGEDIT4");
const QString version5Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QByteArray utf16Bom = QByteArrayLiteral("\xff\xfe");
const QByteArray utf8Bom = QByteArrayLiteral("\xef\xbb\xbf");

bool isUtf16(RegFile::Format format)
{
    return format == RegFile::Format::Version5Utf16;
}

bool isUtf8(RegFile::Format format)
{
    return format == RegFile::Format::Version5Utf8 || format == RegFile::Format::Version5Utf8Bom;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QByteArray utf16Le(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

// UTF-16LE code units as they are, unpaired surrogates included; an odd last byte is left out.
QString fromUtf16Le(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

// The text of one line's bytes in the file's encoding; nothing when the bytes
// are not text in it.
std::optional<QString> decode(RegFile::Format format, const QByteArray& bytes)
{
    if (isUtf16(format))
        return bytes.size() % 2 == 0 ? std::optional(fromUtf16Le(bytes)) : std::nullopt;
    if (isUtf8(format)) {
        // fromUtf8 puts replacement characters in place of invalid bytes, so such a line does not
        // encode back to itself and is refused instead of being altered.
        QString text = QString::fromUtf8(bytes);
        return text.toUtf8() == bytes ? std::optional(text) : std::nullopt;
    }
    return decodeWindows1252(bytes);
}

QByteArray lineEnd(RegFile::Format format)
{
    return isUtf16(format) ? QByteArrayLiteral("\r\0\n\0") : QByteArrayLiteral("\r\n");
}

// The file cut into lines at LF; a CR before it, or at the very end, belongs
// to the line end. UTF-16 files are cut at whole code units.
class LineReader {
public:
    // Keeps a reference to `bytes`, which must outlive the reader. `start` is the length of the
    // byte-order mark, so that the mark is not decoded as text of the first line.
    LineReader(const QByteArray& bytes, qsizetype start, RegFile::Format format)
        : bytes_(bytes),
          pos_(start),
          format_(format),
          unit_(isUtf16(format) ? 2 : 1)
    {}

    // A line end at the very end of the file opens no further line: "a\r\n" is one line, with
    // `ended` true.
    bool atEnd() const { return pos_ >= bytes_.size(); }
    qsizetype number() const { return number_; }

    // The next line's bytes without line end; its text, when it decodes, goes to text.
    QByteArray next(std::optional<QString>& text, bool& ended)
    {
        const QByteArray lf = unit_ == 2 ? QByteArrayLiteral("\n\0") : QByteArrayLiteral("\n");
        const QByteArray cr = unit_ == 2 ? QByteArrayLiteral("\r\0") : QByteArrayLiteral("\r");
        // The two bytes of a UTF-16 LF can also straddle two characters: U+0A41 U+0100 is 41 0a 00
        // 01, with a match at offset 1. A match at an odd distance from the line's start is passed
        // over.
        qsizetype newline = bytes_.indexOf(lf, pos_);
        while (newline >= 0 && (newline - pos_) % unit_ != 0)
            newline = bytes_.indexOf(lf, newline + 1);
        const qsizetype end = newline < 0 ? bytes_.size() : newline;
        QByteArray raw = bytes_.mid(pos_, end - pos_);
        pos_ = newline < 0 ? bytes_.size() : newline + unit_;
        ended = newline >= 0;
        // The size is tested first: in a UTF-16 piece of odd length, 0d 00 at the end would not be
        // one code unit.
        if (raw.size() % unit_ == 0 && raw.endsWith(cr)) {
            raw.chop(unit_);
            ended = true;
        }
        ++number_;
        text = decode(format_, raw);
        // Kept for the error report even when decoding failed: an odd last byte is dropped, and
        // invalid UTF-8 shows as replacement characters.
        last_ = text ? *text : isUtf16(format_) ? fromUtf16Le(raw) : QString::fromUtf8(raw);
        return raw;
    }

    // The last line read, as far as it reads.
    const QString& lastText() const { return last_; }

private:
    const QByteArray& bytes_;
    qsizetype pos_;
    RegFile::Format format_;
    int unit_;
    qsizetype number_ = 0;
    QString last_;
};

// Reads the parts of one line's text.
class Scanner {
public:
    explicit Scanner(QString text)
        : text_(std::move(text))
    {}

    void skipBlanks()
    {
        while (i_ < text_.size() && isBlank(text_[i_]))
            ++i_;
    }
    // Moves past the blanks even when it returns false; hexBytes counts on that when it looks for
    // a backslash or a digit next.
    bool restIsBlank()
    {
        skipBlanks();
        return i_ == text_.size();
    }
    bool peek(char c) const { return i_ < text_.size() && text_[i_] == QLatin1Char(c); }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++i_;
        return true;
    }
    bool takeWord(const char* word) // in any case: "dword:", "DWORD:"
    {
        const QLatin1String w(word);
        if (!QStringView(text_).mid(i_).startsWith(w, Qt::CaseInsensitive))
            return false;
        i_ += w.size();
        return true;
    }
    // A hex number of 1..maxDigits digits.
    std::optional<quint32> hexNumber(int maxDigits)
    {
        // Eight digits, the largest maxDigits passed here, just fill the 32 bits; one digit more
        // gives nothing instead of overflowing.
        quint32 n = 0;
        int digits = 0;
        while (i_ < text_.size() && hexDigit(text_[i_]) >= 0) {
            if (++digits > maxDigits)
                return std::nullopt;
            n = n * 16 + quint32(hexDigit(text_[i_++]));
        }
        if (digits == 0)
            return std::nullopt;
        return n;
    }
    // A quoted text: backslash and quote are escaped with a backslash, nothing else is.
    std::optional<QString> quoted()
    {
        if (!take('"'))
            return std::nullopt;
        QString s;
        // Stops behind the closing quote and leaves the rest of the line to the caller. A text
        // without that quote gives nothing, as it cannot run on to the next line.
        while (i_ < text_.size()) {
            QChar c = text_[i_++];
            if (c == QLatin1Char('"'))
                return s;
            if (c == QLatin1Char('\\')) {
                if (i_ == text_.size()
                    || (text_[i_] != QLatin1Char('\\') && text_[i_] != QLatin1Char('"')))
                    return std::nullopt;
                c = text_[i_++];
            }
            s.append(c);
        }
        return std::nullopt;
    }
    // A key path in brackets: it runs to the last ']', and only blanks follow.
    std::optional<QString> bracketed()
    {
        // Searching from the right allows a ']' within the path: "[HKEY_USERS\a]b]" gives
        // "HKEY_USERS\a]b". Without any ']' close is -1, and the comparison with i_ refuses the
        // line.
        const qsizetype close = text_.lastIndexOf(QLatin1Char(']'));
        if (!take('[') || close < i_)
            return std::nullopt;
        QString path = text_.mid(i_, close - i_);
        i_ = close + 1;
        if (!restIsBlank())
            return std::nullopt;
        return path;
    }

private:
    QString text_;
    qsizetype i_ = 0;
};

// A comma-separated list of hex bytes; a backslash at the end of a line
// continues it on the next, whose bytes are added to raw.
std::optional<QByteArray> hexBytes(Scanner& s, LineReader& lines, QList<QByteArray>& raw,
                                   bool& ended)
{
    QByteArray data;
    for (;;) {
        // An empty list and one that ends in a comma are both complete here: "hex:" gives no
        // bytes, "hex:01," gives one. A blank line after a continuation ends the list as well.
        if (s.restIsBlank())
            return data;
        if (s.take('\\')) {
            if (!s.restIsBlank() || lines.atEnd())
                return std::nullopt;
            std::optional<QString> text;
            // `ended` is overwritten with each continuation line, so the stored value ends up with
            // that of its last one.
            raw.append(lines.next(text, ended));
            if (!text)
                return std::nullopt;
            s = Scanner(*text);
            continue;
        }
        const auto byte = s.hexNumber(2);
        if (!byte)
            return std::nullopt;
        data.append(char(*byte));
        s.skipBlanks();
        // A continuation needs the comma before its backslash: after a byte, only a comma or the
        // end of the line is accepted.
        if (!s.take(',') && !s.restIsBlank())
            return std::nullopt;
    }
}

// The inverse of Scanner::quoted: the text a\b becomes "a\\b".
QString quote(const QString& text)
{
    QString q(QLatin1Char('"'));
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            q.append(QLatin1Char('\\'));
        q.append(c);
    }
    return q.append(QLatin1Char('"'));
}

QString hexByte(char byte)
{
    // Where char is signed, 0xff would be negative without the cast and not come out as two
    // digits. Small bytes are padded: 5 gives "05".
    return QString::number(quint8(byte), 16).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// Little-endian on every platform: 1 becomes 01 00 00 00.
RegValue RegValue::dword(quint32 number)
{
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return {RegDword, data};
}

std::optional<RegFile> RegFile::parse(const QByteArray& bytes, Unreadable* why)
{
    RegFile file;
    qsizetype bom = 0;
    if (bytes.startsWith(utf16Bom)) {
        file.format_ = Format::Version5Utf16;
        bom = utf16Bom.size();
    } else if (bytes.startsWith(utf8Bom)) {
        file.format_ = Format::Version5Utf8Bom;
        bom = utf8Bom.size();
    } else if (bytes.startsWith(version5Header.toLatin1())) {
        // Without a mark, the version 5.00 header in plain bytes means UTF-8. Anything else stays
        // Regedit4, and the header check below settles whether it is one.
        file.format_ = Format::Version5Utf8;
    }
    LineReader lines(bytes, bom, file.format_);
    const auto unreadable = [&]() -> std::optional<RegFile> {
        // When nothing could be read, the reader's number is still 0, but reported lines count
        // from 1.
        if (why)
            *why = {std::max<qsizetype>(lines.number(), 1), lines.lastText()};
        return std::nullopt;
    };

    if (lines.atEnd())
        return unreadable();
    std::optional<QString> text;
    Line header;
    // The byte-order mark stays in the header's raw bytes, so bytes() writes it back without
    // treating it specially.
    header.raw.append(bytes.left(bom) + lines.next(text, header.ended));
    if (!text)
        return unreadable();
    // Blanks after the header are ignored for the comparison only; the raw bytes keep them.
    // Otherwise the header must match exactly, case included.
    while (!text->isEmpty() && isBlank(text->back()))
        text->chop(1);
    if (*text != (file.format_ == Format::Regedit4 ? regedit4Header : version5Header))
        return unreadable();
    file.lines_.append(header);

    // A value line before the first key belongs to nothing and ends in the refusal that closes the
    // chain below.
    bool inKey = false;
    while (!lines.atEnd()) {
        Line line;
        line.raw.append(lines.next(text, line.ended));
        if (!text)
            return unreadable();
        Scanner s(*text);
        s.skipBlanks();
        if (s.restIsBlank() || s.take(';')) {
            line.kind = Line::Other;
        } else if (s.peek('[')) {
            // "[-...]" deletes a key, which a hive does not state.
            const auto path = s.bracketed();
            if (!path || path->isEmpty() || path->startsWith(QLatin1Char('-')))
                return unreadable();
            line.kind = Line::Key;
            line.name = *path;
            inKey = true;
        } else if (inKey && (s.peek('"') || s.peek('@'))) {
            QString name;
            // '@' leaves the name empty, and so does a quoted empty name: lookups treat both as
            // the same value.
            if (!s.take('@')) {
                auto quoted = s.quoted();
                if (!quoted)
                    return unreadable();
                name = *quoted;
            }
            s.skipBlanks();
            if (!s.take('='))
                return unreadable();
            s.skipBlanks();
            // "=-" deletes a value: refused here, as any other data.
            if (s.peek('"')) {
                const auto quoted = s.quoted();
                if (!quoted || !s.restIsBlank())
                    return unreadable();
                line.value
                    = {RegSz, *file.stringData(*quoted)}; // decoded from the file, it encodes back
            } else if (s.takeWord("dword:")) {
                // One to eight digits, directly after the colon: "dword:a" is 10.
                const auto n = s.hexNumber(8);
                if (!n || !s.restIsBlank())
                    return unreadable();
                line.value = RegValue::dword(*n);
            } else if (s.takeWord("hex")) {
                line.value.type = RegBinary;
                if (s.take('(')) {
                    // The type number is hexadecimal too: "hex(b):" is type 11.
                    const auto type = s.hexNumber(8);
                    if (!type || !s.take(')'))
                        return unreadable();
                    line.value.type = *type;
                }
                if (!s.take(':'))
                    return unreadable();
                // Continuation lines go into line.raw as further pieces, so one Line can stand for
                // several lines of the file.
                auto data = hexBytes(s, lines, line.raw, line.ended);
                if (!data)
                    return unreadable();
                line.value.data = *data;
            } else {
                return unreadable();
            }
            line.kind = Line::Value;
            line.name = name;
        } else {
            return unreadable();
        }
        file.lines_.append(line);
    }
    return file;
}

RegFile RegFile::empty()
{
    // Gives two lines, the header and a blank one, so addKey puts no second blank line before the
    // first section.
    return *parse("REGEDIT4\r\n\r\n");
}

QByteArray RegFile::bytes() const
{
    const QByteArray end = lineEnd(format_);
    QByteArray out;
    for (const Line& line : lines_) {
        for (qsizetype i = 0; i < line.raw.size(); ++i) {
            out += line.raw[i];
            // Pieces of one value are separated by a line end in any case; `ended` decides only
            // about the last piece.
            if (i + 1 < line.raw.size() || line.ended)
                out += end;
        }
    }
    return out;
}

QString RegFile::text(const QByteArray& data) const
{
    // The form of string data follows the version, not the file's encoding: a version 5.00 file in
    // UTF-8 also holds its strings as UTF-16LE.
    if (format_ == Format::Regedit4) {
        const qsizetype zero = data.indexOf('\0');
        return decodeWindows1252(zero < 0 ? data : data.left(zero));
    }
    const QString units = fromUtf16Le(data);
    const qsizetype zero = units.indexOf(QChar(0));
    return zero < 0 ? units : units.left(zero);
}

std::optional<QByteArray> RegFile::stringData(const QString& text) const
{
    // "A" becomes 41 00 00 00 here, and 41 00 in a REGEDIT4 file.
    if (format_ != Format::Regedit4)
        return utf16Le(text) + QByteArray(2, '\0');
    auto bytes = encodeWindows1252(text);
    if (bytes)
        bytes->append('\0');
    return bytes;
}

std::optional<QByteArray> RegFile::encode(const QString& text) const
{
    if (isUtf16(format_))
        return utf16Le(text);
    // An unpaired surrogate has no UTF-8 form and would be silently replaced; UTF-16 files take it
    // as it is.
    if (isUtf8(format_))
        return text.isValidUtf16() ? std::optional(text.toUtf8()) : std::nullopt;
    return encodeWindows1252(text);
}

std::optional<RegFile::Line> RegFile::encodedLine(Line::Kind kind, const QList<QString>& texts,
                                                  const QString& name, const RegValue& value) const
{
    // One text that cannot be encoded fails the whole line, so that no value is stored in part.
    // The texts must not contain line breaks, as each becomes one line of the file.
    Line line{kind, {}, true, name, value};
    for (const QString& text : texts) {
        auto bytes = encode(text);
        if (!bytes)
            return std::nullopt;
        line.raw.append(*bytes);
    }
    return line;
}

// A value as the registry editor exports it: text in quotes where it fits on
// one line, numbers as dword, everything else as a list of bytes in lines of
// about 80 characters.
QList<QString> RegFile::valueLines(const QString& name, const RegValue& value) const
{
    QString line = name.isEmpty() ? QStringLiteral("@") : quote(name);
    line += QLatin1Char('=');
    // The size of the terminating zero in bytes, which is also the size of one code unit.
    const qsizetype zero = format_ == Format::Regedit4 ? 1 : 2;
    if (value.type == RegSz && value.data.size() >= zero && value.data.size() % zero == 0
        && value.data.endsWith(QByteArray(zero, '\0'))) {
        // Quotes are used only if the text gives back the same data. The REGEDIT4 bytes "a\0b\0"
        // read as "a", which would lose the rest, so they are written as hex(1).
        const QString text = this->text(value.data);
        if (stringData(text) == value.data && !hasLineBreak(text)
            && (!isUtf8(format_) || text.isValidUtf16()))
            return {line + quote(text)};
    }
    // A dword of any other length goes on to the byte list as "hex(4):", which keeps its data
    // unchanged.
    if (value.type == RegDword && value.data.size() == 4) {
        const auto n = qFromLittleEndian<quint32>(value.data.constData());
        return {line + QStringLiteral("dword:")
                + QString::number(n, 16).rightJustified(8, QLatin1Char('0'))};
    }
    line += value.type == RegBinary ? QStringLiteral("hex:")
                                    : QStringLiteral("hex(%1):").arg(value.type, 0, 16);
    QList<QString> lines;
    for (qsizetype i = 0; i < value.data.size(); ++i) {
        line += hexByte(value.data[i]);
        // Leaving before the comma means that a backslash is written only when another byte
        // follows.
        if (i + 1 == value.data.size())
            break;
        line += QLatin1Char(',');
        // With the name "a", the first line starts with 8 characters and is full at 77, after 23
        // bytes; a continuation line, starting with 2, takes 25 bytes to get there. The backslash
        // comes on top.
        if (line.size() > 76) {
            lines.append(line + QLatin1Char('\\'));
            line = QStringLiteral("  ");
        }
    }
    lines.append(line);
    return lines;
}

qsizetype RegFile::lastKeyLine(const QString& key) const
{
    // A key may have several sections; the search from the end finds the last of them.
    for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
        if (lines_[i].kind == Line::Key && sameName(lines_[i].name, key))
            return i;
    }
    return -1;
}

qsizetype RegFile::lastValueLine(const QString& key, const QString& name) const
{
    qsizetype found = -1;
    bool inKey = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Each key line switches the state anew, so values from all sections of the key are seen
        // and the last one wins.
        if (line.kind == Line::Key)
            inKey = sameName(line.name, key);
        else if (line.kind == Line::Value && inKey && sameName(line.name, name))
            found = i;
    }
    return found;
}

bool RegFile::hasKey(const QString& key) const
{
    // The separator keeps a mere common beginning from matching: "A\Bc" is not below "A\B".
    const QString below = key + QLatin1Char('\\');
    for (const Line& line : lines_) {
        if (line.kind == Line::Key
            && (sameName(line.name, key) || line.name.startsWith(below, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

std::optional<RegValue> RegFile::value(const QString& key, const QString& name) const
{
    const qsizetype i = lastValueLine(key, name);
    if (i < 0)
        return std::nullopt;
    return lines_[i].value;
}

// `at` must be at least 1, since the line before it is touched; the header at index 0 guarantees
// one.
void RegFile::insert(qsizetype at, Line line)
{
    // A file may end without a line end; a line added after it needs one.
    lines_[at - 1].ended = true;
    lines_.insert(at, std::move(line));
}

bool RegFile::addKey(const QString& key)
{
    // "[]" and "[-...]" would not state a key.
    if (key.isEmpty() || key.startsWith(QLatin1Char('-')) || hasLineBreak(key))
        return false;
    // Encoded before anything is inserted, so a key that the format cannot hold leaves the file
    // unchanged. An existing section is not looked for: setValue does that before it calls this.
    const auto keyLine = encodedLine(Line::Key, {QLatin1Char('[') + key + QLatin1Char(']')}, key);
    if (!keyLine)
        return false;
    const Line blank = *encodedLine(Line::Other, {QString()}, {});
    // Sections are separated by a blank line, and the file ends with one.
    const Line& last = lines_.last();
    // The header and comments are of kind Other too, so the text has to show whether the line is
    // blank. `last` must not be used after the first insert, which can move the list's elements.
    const auto lastText = last.raw.size() == 1 ? decode(format_, last.raw[0]) : std::nullopt;
    if (last.kind != Line::Other || !lastText || !lastText->trimmed().isEmpty())
        insert(lines_.size(), blank);
    insert(lines_.size(), *keyLine);
    insert(lines_.size(), blank);
    return true;
}

bool RegFile::setValue(const QString& key, const QString& name, const RegValue& value)
{
    // A value that exists keeps its name as the file spells it (a name read
    // from the file always encodes back).
    if (const qsizetype i = lastValueLine(key, name); i >= 0) {
        // Replaces all lines of the old value at once, so a long byte list leaves no continuation
        // lines behind.
        auto line
            = encodedLine(Line::Value, valueLines(lines_[i].name, value), lines_[i].name, value);
        if (!line)
            return false;
        lines_[i] = *line;
        return true;
    }
    if (hasLineBreak(name))
        return false;
    auto line = encodedLine(Line::Value, valueLines(name, value), name, value);
    // The value is encoded first, so that a failure does not leave a new, empty section.
    // lastKeyLine is asked instead of hasKey, which is also true for a key that has only subkeys
    // and no section of its own.
    if (!line || (lastKeyLine(key) < 0 && !addKey(key)))
        return false;
    // After the key's last value, before the blank line that ends its section.
    qsizetype at = lastKeyLine(key) + 1;
    // With the key at index 2, values at 3 and 4 and a blank line at 5, `at` becomes 5. Without
    // values it stays directly below the key line.
    for (qsizetype i = at; i < lines_.size() && lines_[i].kind != Line::Key; ++i) {
        if (lines_[i].kind == Line::Value)
            at = i + 1;
    }
    insert(at, std::move(*line));
    return true;
}

} // namespace platform
