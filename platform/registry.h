#pragma once

#include <QString>

#include <memory>

namespace platform {

enum class RootKey { LocalMachine }; // HKEY_LOCAL_MACHINE, the only root there is
enum class KeyAccess { AllAccess };  // KEY_ALL_ACCESS

// One access to a key of the machine hive, which lives in the settings file
// (hivePath()). An access is one transaction on that file: openKey() takes an
// exclusive lock and reads the file once; reads and writes work on the key as
// it was read; closeKey() writes the file once, in one step, when something
// changed, and gives the lock back. Concurrent accesses take turns, so none
// loses another's writes, and a crash leaves the old file or the new one.
//
// The key opens with full access only where the settings file, or the folder
// that would hold it, can be written. A file that cannot be parsed is moved
// aside whole, reported on the standard error stream, and the access goes on
// as with no key. A settings file that is a symbolic link is written through.
class Registry {
public:
    explicit Registry(KeyAccess access = KeyAccess::AllAccess);
    // Closes the key as closeKey() does, but keeps quiet about a failed write:
    // the fallback for an access that ends with an exception of its own.
    ~Registry();

    void setRootKey(RootKey root);
    // False when the key cannot be opened with full access, or is missing and
    // canCreate is false. Reads of a key that is not open give the empty
    // string, and writes to it fail.
    bool openKey(const QString& path, bool canCreate);
    // Writes what the access changed and releases the lock. Throws
    // RegistryError naming the access's first write when the file cannot take
    // the changes: then none of them is written.
    void closeKey();

    // The text of a REG_SZ or REG_EXPAND_SZ value (not expanded), up to its
    // first zero; empty when the value is missing or has no data.
    // Throws RegistryError for a value of another type with data.
    QString readString(const QString& name);
    // Throw RegistryError when the value cannot be written, also when the
    // name or the text has a character that Windows-1252 cannot hold.
    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, qint32 value);

private:
    struct Transaction;
    void setValue(const QString& name, quint32 type, const QByteArray& data);
    [[noreturn]] void fail(const QString& message);

    std::unique_ptr<Transaction> open_; // null when no key is open
};

// $XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg, ~/.config in place of the variable
// when it is unset or empty.
QString hivePath();

} // namespace platform
