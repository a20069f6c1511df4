#pragma once

#include "registry.h"

#include <QString>

// The settings key both programs share: one key below HKEY_LOCAL_MACHINE with
// the interface language, the background style and a number nobody reads.
namespace platform::SettingsKey {

inline const QString path = QStringLiteral("SOFTWARE\\Brumvik\\Zelvora 2\\Sprache");

inline const QString language = QStringLiteral("Schlüssel"); // REG_SZ, "Deutsch" or "Englisch"
inline const QString style = QStringLiteral("Style");        // REG_SZ, the style identifier
inline const QString number = QStringLiteral("Zahl");        // REG_DWORD, written only

} // namespace platform::SettingsKey

namespace platform {

// One access to the settings key: an accessor with full access below
// HKEY_LOCAL_MACHINE, the key opened and created when missing. Whether it
// opened is not tested: a key that did not open reads empty and refuses the
// first write. The handler ends the access with closeKey(), which writes the
// changes and reports a write that did not reach the file; when an operation
// throws, the access is closed before the failure leaves it.
class SettingsKeyAccess : public Registry {
public:
    SettingsKeyAccess()
        : Registry(KeyAccess::AllAccess)
    {
        setRootKey(RootKey::LocalMachine);
        openKey(SettingsKey::path, true);
    }
};

} // namespace platform
