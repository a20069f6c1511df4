#include "registry.h"

#include "filedescriptor.h"
#include "regfile.h"
#include "toolkiterror.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace platform {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).path();
}

// Full access: the folder of the settings file can be written, and so can the
// file where it exists. The folder is made first when asked to.
bool writable(const QString& file, bool makeFolder)
{
    const QString folder = folderOf(file);
    if (makeFolder && !QDir().mkpath(folder))
        return false;
    if (::access(native(folder), W_OK | X_OK) != 0)
        return false;
    return ::access(native(file), W_OK) == 0 || errno == ENOENT;
}

// The hive as the file holds it now; a hive without keys when there is no
// file; nothing when the file cannot be read or parsed.
std::optional<RegFile> load(const QString& file)
{
    Fd in(::open(native(file), O_RDONLY | O_CLOEXEC));
    if (!in)
        return errno == ENOENT ? std::optional(RegFile::empty()) : std::nullopt;
    const auto bytes = readAll(in.get());
    return bytes ? RegFile::parse(*bytes) : std::nullopt;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += n;
    }
    return true;
}

// Puts the new contents in place in one step: they go to a temporary file
// beside the settings file, reach the disk, and the rename replaces the old
// file. Whatever happens on the way, the file is the old one or the new one.
// Only the holder of the lock uses the temporary file, so a fixed name serves,
// and one left behind by a writer that died is simply replaced.
bool replace(const QString& file, const QByteArray& bytes)
{
    const QByteArray target = native(file);
    const QByteArray temp = target + ".tmp";
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    ::unlink(temp.constData());
    Fd out(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!out)
        return false;
    if ((existed && ::fchmod(out.get(), old.st_mode & 07777) != 0) || !writeAll(out.get(), bytes)
        || ::fsync(out.get()) != 0 || !out.close() || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    Fd folder(::open(native(folderOf(file)), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && ::fsync(folder.get()) == 0;
}

// Writers take turns on a lock file beside the settings file. The settings
// file cannot carry the lock itself: each write replaces it, and a writer
// waiting on the replaced file would go on with what it held before.
Fd lock(const QString& file)
{
    Fd fd(::open(native(file + QStringLiteral(".lock")), O_RDONLY | O_CREAT | O_CLOEXEC, 0666));
    while (fd && ::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Fd(-1);
    }
    return fd;
}

// One change of the hive, made under the lock on the file as it is now.
// False when the file cannot be written or parsed, or the change fails.
bool update(const std::function<bool(RegFile&)>& change)
{
    const QString file = hivePath();
    if (!writable(file, true))
        return false;
    const Fd held = lock(file);
    if (!held)
        return false;
    auto hive = load(file);
    return hive && change(*hive) && replace(file, hive->bytes());
}

RegistryError setFailed(const QString& name)
{
    return RegistryError(QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(name));
}

void setValue(const QString& key, const QString& name, const RegValue& value)
{
    if (key.isEmpty() || !update([&](RegFile& hive) { return hive.setValue(key, name, value); }))
        throw setFailed(name);
}

} // namespace

// The machine hive is the only root and full access the only access; both
// calls stay so that every access reads as the one way the key is used.
Registry::Registry(KeyAccess) {}

Registry::~Registry()
{
    CloseKey();
}

void Registry::setRootKey(RootKey) {}

bool Registry::OpenKey(const QString& path, bool canCreate)
{
    CloseKey();
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\") + path;
    const QString file = hivePath();
    if (!writable(file, canCreate))
        return false;
    const auto hive = load(file);
    if (!hive)
        return false;
    if (!hive->hasKey(key)
        && !(canCreate && update([&](RegFile& now) { return now.hasKey(key) || now.addKey(key); })))
        return false;
    key_ = key;
    return true;
}

void Registry::CloseKey()
{
    key_.clear();
}

QString Registry::ReadString(const QString& name)
{
    if (key_.isEmpty())
        return {};
    const auto hive = load(hivePath());
    if (!hive)
        throw RegistryError(QStringLiteral("Fehler beim Holen der Daten für '%1'").arg(name));
    const auto value = hive->value(key_, name);
    if (!value || value->data.isEmpty())
        return {};
    if (value->type != RegSz && value->type != RegExpandSz)
        throw RegistryError(QStringLiteral("Ungültiger Datentyp für '%1'").arg(name));
    const qsizetype end = value->data.indexOf('\0');
    return decodeWindows1252(end < 0 ? value->data : value->data.left(end));
}

void Registry::WriteString(const QString& name, const QString& value)
{
    const auto text = encodeWindows1252(value);
    if (!text)
        throw setFailed(name);
    setValue(key_, name, {RegSz, *text + '\0'});
}

void Registry::WriteInteger(const QString& name, qint32 value)
{
    setValue(key_, name, RegValue::dword(quint32(value)));
}

QString hivePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Brumvik/Zelvora 2.reg");
}

} // namespace platform
