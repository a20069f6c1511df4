#include "regfile.h"

#include "windows1252.h"

#include <QtEndian>

namespace platform {

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Key paths and new value names end up on one line of the file.
bool fitsOnLine(const QString& name)
{
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The file cut into lines, each with its line end (LF or CRLF; the last may have none).
class LineReader {
public:
    explicit LineReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The next line's raw bytes; its text without the line end goes to text.
    QByteArray next(QByteArray& text)
    {
        const qsizetype newline = bytes_.indexOf('\n', pos_);
        const qsizetype end = newline < 0 ? bytes_.size() : newline + 1;
        QByteArray raw = bytes_.mid(pos_, end - pos_);
        pos_ = end;
        text = raw;
        if (text.endsWith('\n'))
            text.chop(1);
        if (text.endsWith('\r'))
            text.chop(1);
        return raw;
    }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// Reads the parts of one line's text.
class Scanner {
public:
    explicit Scanner(QByteArray text) : text_(std::move(text)) {}

    void skipBlanks()
    {
        while (i_ < text_.size() && isBlank(text_[i_]))
            ++i_;
    }
    bool restIsBlank()
    {
        skipBlanks();
        return i_ == text_.size();
    }
    bool peek(char c) const { return i_ < text_.size() && text_[i_] == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++i_;
        return true;
    }
    bool takeWord(const char* word)   // in any case: "dword:", "DWORD:"
    {
        const QByteArray w(word);
        if (text_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        i_ += w.size();
        return true;
    }
    // A hex number of 1..maxDigits digits.
    std::optional<quint32> hexNumber(int maxDigits)
    {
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
    std::optional<QByteArray> quoted()
    {
        if (!take('"'))
            return std::nullopt;
        QByteArray s;
        while (i_ < text_.size()) {
            char c = text_[i_++];
            if (c == '"')
                return s;
            if (c == '\\') {
                if (i_ == text_.size() || (text_[i_] != '\\' && text_[i_] != '"'))
                    return std::nullopt;
                c = text_[i_++];
            }
            s.append(c);
        }
        return std::nullopt;
    }
    // A key path in brackets: it runs to the last ']', and only blanks follow.
    std::optional<QByteArray> bracketed()
    {
        const qsizetype close = text_.lastIndexOf(']');
        if (!take('[') || close < i_)
            return std::nullopt;
        QByteArray path = text_.mid(i_, close - i_);
        i_ = close + 1;
        if (!restIsBlank())
            return std::nullopt;
        return path;
    }

private:
    QByteArray text_;
    qsizetype i_ = 0;
};

// A comma-separated list of hex bytes; a backslash at the end of a line
// continues it on the next, whose lines are added to raw.
std::optional<QByteArray> hexBytes(Scanner& s, LineReader& lines, QByteArray& raw)
{
    QByteArray data;
    for (;;) {
        if (s.restIsBlank())
            return data;
        if (s.take('\\')) {
            if (!s.restIsBlank() || lines.atEnd())
                return std::nullopt;
            QByteArray text;
            raw += lines.next(text);
            s = Scanner(text);
            continue;
        }
        const auto byte = s.hexNumber(2);
        if (!byte)
            return std::nullopt;
        data.append(char(*byte));
        s.skipBlanks();
        if (!s.take(',') && !s.restIsBlank())
            return std::nullopt;
    }
}

// The data after '=': "text", dword:xxxxxxxx, hex:.. or hex(N):..
std::optional<RegValue> valueData(Scanner& s, LineReader& lines, QByteArray& raw)
{
    RegValue value;
    if (s.peek('"')) {
        auto text = s.quoted();
        if (!text || !s.restIsBlank())
            return std::nullopt;
        value.type = RegSz;
        value.data = text->append('\0');
        return value;
    }
    if (s.takeWord("dword:")) {
        const auto n = s.hexNumber(8);
        if (!n || !s.restIsBlank())
            return std::nullopt;
        return RegValue::dword(*n);
    }
    if (!s.takeWord("hex"))
        return std::nullopt;
    value.type = RegBinary;
    if (s.take('(')) {
        const auto type = s.hexNumber(8);
        if (!type || !s.take(')'))
            return std::nullopt;
        value.type = *type;
    }
    if (!s.take(':'))
        return std::nullopt;
    auto data = hexBytes(s, lines, raw);
    if (!data)
        return std::nullopt;
    value.data = *data;
    return value;
}

QByteArray quote(const QByteArray& text)
{
    QByteArray q = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            q.append('\\');
        q.append(c);
    }
    return q.append('"');
}

// A value line as a registry editor exports it: text in quotes where it fits
// on one line, numbers as dword, everything else as a list of bytes in lines
// of about 80 characters.
QByteArray valueLine(const QByteArray& name, const RegValue& value)
{
    QByteArray line = name.isEmpty() ? QByteArray("@") : quote(name);
    line += '=';
    if (value.type == RegSz && value.data.endsWith('\0')) {
        const QByteArray text = value.data.chopped(1);
        if (!text.contains('\0') && !text.contains('\r') && !text.contains('\n'))
            return line + quote(text) + crlf;
    }
    if (value.type == RegDword && value.data.size() == 4) {
        const auto n = qFromLittleEndian<quint32>(value.data.constData());
        return line + "dword:" + QByteArray::number(n, 16).rightJustified(8, '0') + crlf;
    }
    line += value.type == RegBinary ? QByteArray("hex:")
                                    : "hex(" + QByteArray::number(value.type, 16) + "):";
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < value.data.size(); ++i) {
        line += QByteArray::number(quint8(value.data[i]), 16).rightJustified(2, '0');
        if (i + 1 == value.data.size())
            break;
        line += ',';
        if (line.size() - lineStart > 76) {
            line += "\\" + crlf + "  ";
            lineStart = line.size() - 2;
        }
    }
    return line + crlf;
}

} // namespace

RegValue RegValue::dword(quint32 number)
{
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return {RegDword, data};
}

std::optional<RegFile> RegFile::parse(const QByteArray& bytes)
{
    RegFile file;
    LineReader lines(bytes);
    QByteArray text;
    if (lines.atEnd())
        return std::nullopt;
    file.lines_.append({Line::Other, lines.next(text), {}, {}});
    while (text.endsWith(' ') || text.endsWith('\t'))
        text.chop(1);
    if (text != "REGEDIT4")
        return std::nullopt;

    bool inKey = false;
    while (!lines.atEnd()) {
        Line line;
        line.raw = lines.next(text);
        Scanner s(text);
        s.skipBlanks();
        if (s.restIsBlank() || s.take(';')) {
            line.kind = Line::Other;
        } else if (s.peek('[')) {
            // "[-...]" deletes a key, which a hive does not state.
            const auto path = s.bracketed();
            if (!path || path->isEmpty() || path->startsWith('-'))
                return std::nullopt;
            line.kind = Line::Key;
            line.name = decodeWindows1252(*path);
            inKey = true;
        } else if (inKey && (s.peek('"') || s.peek('@'))) {
            QByteArray name;
            if (!s.take('@')) {
                auto quoted = s.quoted();
                if (!quoted)
                    return std::nullopt;
                name = *quoted;
            }
            s.skipBlanks();
            if (!s.take('='))
                return std::nullopt;
            s.skipBlanks();
            auto value = valueData(s, lines, line.raw);   // "=-" deletes a value: refused here
            if (!value)
                return std::nullopt;
            line.kind = Line::Value;
            line.name = decodeWindows1252(name);
            line.value = *value;
        } else {
            return std::nullopt;
        }
        file.lines_.append(line);
    }
    return file;
}

RegFile RegFile::empty()
{
    return *parse("REGEDIT4" + crlf + crlf);
}

QByteArray RegFile::bytes() const
{
    QByteArray out;
    for (const Line& line : lines_)
        out += line.raw;
    return out;
}

qsizetype RegFile::lastKeyLine(const QString& key) const
{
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
        if (line.kind == Line::Key)
            inKey = sameName(line.name, key);
        else if (line.kind == Line::Value && inKey && sameName(line.name, name))
            found = i;
    }
    return found;
}

bool RegFile::hasKey(const QString& key) const
{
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

void RegFile::insert(qsizetype at, Line line)
{
    // A file may end without a line end, or with half of one; a line added
    // after it needs a whole one.
    if (QByteArray& before = lines_[at - 1].raw; !before.endsWith('\n'))
        before += before.endsWith('\r') ? QByteArray("\n") : crlf;
    lines_.insert(at, std::move(line));
}

bool RegFile::addKey(const QString& key)
{
    // "[]" and "[-...]" would not state a key.
    const auto path = encodeWindows1252(key);
    if (!path || key.isEmpty() || key.startsWith(QLatin1Char('-')) || !fitsOnLine(key))
        return false;
    // Sections are separated by a blank line, and the file ends with one.
    if (lines_.last().kind != Line::Other || !lines_.last().raw.trimmed().isEmpty())
        insert(lines_.size(), {Line::Other, crlf, {}, {}});
    insert(lines_.size(), {Line::Key, "[" + *path + "]" + crlf, key, {}});
    insert(lines_.size(), {Line::Other, crlf, {}, {}});
    return true;
}

bool RegFile::setValue(const QString& key, const QString& name, const RegValue& value)
{
    // A value that exists keeps its name as the file spells it (a name read
    // from the file always encodes back).
    if (const qsizetype i = lastValueLine(key, name); i >= 0) {
        Line& line = lines_[i];
        line.raw = valueLine(*encodeWindows1252(line.name), value);
        line.value = value;
        return true;
    }
    const auto encodedName = encodeWindows1252(name);
    if (!encodedName || !fitsOnLine(name))
        return false;
    Line line{Line::Value, valueLine(*encodedName, value), name, value};
    if (lastKeyLine(key) < 0 && !addKey(key))
        return false;
    // After the key's last value, before the blank line that ends its section.
    qsizetype at = lastKeyLine(key) + 1;
    for (qsizetype i = at; i < lines_.size() && lines_[i].kind != Line::Key; ++i) {
        if (lines_[i].kind == Line::Value)
            at = i + 1;
    }
    insert(at, std::move(line));
    return true;
}

} // namespace platform
