#pragma once

#include <QString>

// The settings key both programs share: one key below HKEY_LOCAL_MACHINE with
// the interface language, the background style and a number nobody reads.
namespace platform::SettingsKey {

inline const QString path = QStringLiteral("SOFTWARE\\Brumvik\\Zelvora 2\\Sprache");

inline const QString language = QStringLiteral("Schlüssel");   // REG_SZ, "Deutsch" or "Englisch"
inline const QString style = QStringLiteral("Style");          // REG_SZ, the style identifier
inline const QString number = QStringLiteral("Zahl");          // REG_DWORD, written only

} // namespace platform::SettingsKey
