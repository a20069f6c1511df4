// Feeds arbitrary bytes to the settings file reader. Whatever it accepts must
// come back byte for byte, and a value written into it must give a file that
// reads again, holds that value and keeps the others.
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

// Writes the value and checks the file that results.
void writeAndReread(const RegFile& file, const QString& key, const QString& name, const RegValue& value)
{
    RegFile changed = file;
    if (!changed.setValue(key, name, value)) {
        require(name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')));
        return;
    }
    const auto reread = RegFile::parse(changed.bytes());
    require(reread.has_value());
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
    require(file->bytes() == bytes);

    // The value written is made of the input too: its name from the middle,
    // its data from the end, its type from the length.
    const qsizetype n = bytes.size();
    const QString name = platform::decodeWindows1252(bytes.mid(n / 2, 8));
    RegValue value{quint32(n % 12), bytes.right(n % 64)};
    if (n & 64)
        value.data.append('\0');
    writeAndReread(*file, settingsKey, name, value);
    writeAndReread(*file, otherKey, name, value);
    writeAndReread(*file, settingsKey, platform::SettingsKey::number, RegValue::dword(quint32(n * 2654435761u)));
    return 0;
}
