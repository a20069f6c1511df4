#pragma once

#include <QString>

namespace platform {

enum class RootKey { LocalMachine };   // HKEY_LOCAL_MACHINE, the only root there is
enum class KeyAccess { AllAccess };    // KEY_ALL_ACCESS

// One access to a key of the machine hive, which lives in the settings file
// (hivePath()). An access opens a key, reads and writes its values and is
// released by the destructor, also when an operation throws.
//
// Nothing is cached: every read looks at the file as it is, and every write
// locks it, reads it afresh, changes the one value and replaces the file as a
// whole, so that concurrent writers lose nothing and a crash leaves the old
// file or the new one. The key opens with full access only where the settings
// file, or the folder that would hold it, can be written and the file can be
// parsed; a file that cannot be parsed is never written.
class Registry {
public:
    explicit Registry(KeyAccess access = KeyAccess::AllAccess);
    ~Registry();

    void setRootKey(RootKey root);
    // False when the key cannot be opened with full access, or is missing and
    // canCreate is false. Reads of a key that is not open give the empty
    // string, and writes to it fail.
    bool OpenKey(const QString& path, bool canCreate);
    void CloseKey();

    // The text of a REG_SZ or REG_EXPAND_SZ value (not expanded), up to its
    // first zero byte; empty when the value is missing or has no data.
    // Throws RegistryError for a value of another type with data.
    QString ReadString(const QString& name);
    // Throw RegistryError when the value cannot be written, also when the
    // text has a character that Windows-1252 cannot hold.
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);

private:
    QString key_;   // the open key's full path; empty when none is open
};

// $XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg, ~/.config in place of the variable
// when it is unset or empty.
QString hivePath();

} // namespace platform
