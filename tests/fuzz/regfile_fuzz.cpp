// Feeds arbitrary bytes to the settings file reader, in either export format
// of the registry editor. Whatever it accepts must come back with every line
// as it was and CRLF at each line end, and a value written into it must give
// a file of the same format that reads again, holds that value and keeps the
// others.
#include "regfile.h"
#include "settingskey.h"
#include "windows1252.h"

#include <cstdint>
#include <cstdlib>

using platform::RegFile;
using platform::RegValue;

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

const QString settingsKey = QStringLiteral("HKEY_LOCAL_MACHINE\\") + platform::SettingsKey::path;
const QString otherKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Neu");
const QString& language = platform::SettingsKey::language;

// The bytes with every line end CRLF: an LF gets a CR before it unless it has
// one, and a CR at the very end an LF after it. UTF-16 text is taken in code
// units of two bytes.
QByteArray crlfThroughout(const QByteArray& bytes, RegFile::Format format)
{
    const qsizetype unit = format == RegFile::Format::Version5Utf16 ? 2 : 1;
    const QByteArray cr = QByteArray("\r\0", unit);
    const QByteArray lf = QByteArray("\n\0", unit);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); i += unit) {
        const QByteArray u = bytes.mid(i, unit);
        const bool afterCr = i >= unit && bytes.mid(i - unit, unit) == cr;
        if (u == lf && !afterCr)
            out += cr;
        out += u;
        if (u == cr && i + unit >= bytes.size())
            out += lf;
    }
    return out;
}

// Writes the value and checks the file that results.
void writeAndReread(const RegFile& file, const QString& key, const QString& name,
                    const RegValue& value)
{
    RegFile changed = file;
    if (!changed.setValue(key, name, value)) {
        require(name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')));
        return;
    }
    const auto reread = RegFile::parse(changed.bytes());
    require(reread.has_value());
    require(reread->format() == file.format());
    require(reread->value(key, name) == value);
    require(reread->hasKey(key));
    if (name.compare(language, Qt::CaseInsensitive) != 0)
        require(reread->value(settingsKey, language) == file.value(settingsKey, language));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = RegFile::parse(bytes);
    if (!file)
        return 0;
    const QByteArray written = file->bytes();
    require(written == crlfThroughout(bytes, file->format()));
    const auto again = RegFile::parse(written);
    require(again && again->format() == file->format() && again->bytes() == written);

    // A text the programs write reads back as it was, in every format.
    const QString text = platform::decodeWindows1252(bytes.left(16));
    const auto stored = file->stringData(text);
    require(stored.has_value());
    require(file->text(*stored) == text.left(text.indexOf(QChar(0))));

    // The value written is made of the input too: its name from the middle,
    // its data from the end, its type from the length.
    const qsizetype n = bytes.size();
    const QString name = platform::decodeWindows1252(bytes.mid(n / 2, 8));
    RegValue value{quint32(n % 12), bytes.right(n % 64)};
    if (n & 64)
        value.data.append('\0');
    writeAndReread(*file, settingsKey, name, value);
    writeAndReread(*file, otherKey, name, value);
    writeAndReread(*file, settingsKey, platform::SettingsKey::number,
                   RegValue::dword(quint32(n * 2654435761u)));
    writeAndReread(*file, settingsKey, platform::SettingsKey::style, {platform::RegSz, *stored});
    return 0;
}
