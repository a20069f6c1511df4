#include "registry.h"

#include "filedescriptor.h"
#include "regfile.h"
#include "toolkiterror.h"
#include "windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString setFailed(const QString& name)
{
    return QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(name);
}

// The file a symbolic link leads to, through any chain of links; the path
// itself when it is no link. The target need not exist yet.
QString throughLinks(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymbolicLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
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

// Writers take turns on a lock file beside the settings file (beside the
// target of a link, so that every way to the file takes the same lock). The
// settings file cannot carry the lock itself: each write replaces it, and a
// writer waiting on the replaced file would go on with what it held before.
Fd lock(const QString& file)
{
    Fd fd(::open(native(file + QStringLiteral(".lock")), O_RDONLY | O_CREAT | O_CLOEXEC, 0666));
    while (fd && ::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Fd(-1);
    }
    return fd;
}

// Moves a file that cannot be read out of the way under a name that says so,
// never over a file of that name. The new name, or nothing when it stays.
std::optional<QString> moveAside(const QString& file)
{
    const QString base = file + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString aside = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (::renameat2(AT_FDCWD, native(file), AT_FDCWD, native(aside), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The hive as the file holds it now; a hive without keys when there is no
// file, or when the file cannot be parsed and has been moved aside; nothing
// when it cannot be read, or cannot be parsed and stays where it is.
std::optional<RegFile> load(const QString& file)
{
    Fd in(::open(native(file), O_RDONLY | O_CLOEXEC));
    if (!in)
        return errno == ENOENT ? std::optional(RegFile::empty()) : std::nullopt;
    const auto bytes = readAll(in.get());
    if (!bytes)
        return std::nullopt;
    RegFile::Unreadable why;
    if (auto hive = RegFile::parse(*bytes, &why))
        return hive;
    const auto aside = moveAside(file);
    if (!aside)
        return std::nullopt;
    // One line: control characters of the line read are shown as such.
    for (QChar& c : why.text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            c = QChar::ReplacementCharacter;
    }
    const QString report
        = QStringLiteral("The settings file \"%1\" cannot be read at line %2 (%3); "
                         "it has been moved to \"%4\" and the settings start empty.")
              .arg(file)
              .arg(why.line)
              .arg(why.text, *aside);
    std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
    return RegFile::empty();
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
// file; the folder then reaches the disk with the rename. Whatever happens on
// the way, the file is the old one or the new one. Only the holder of the
// lock uses the temporary file, so a fixed name serves, and one left behind
// by a writer that died is simply replaced.
// QSaveFile does the same steps but ignores a failed sync of the file and
// never syncs the folder, so a write it reports as done may not survive a
// crash of the machine; hence these few calls.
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
        || ::fsync(out.get()) != 0 || !out.close()
        || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    Fd folder(::open(native(folderOf(file)), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && ::fsync(folder.get()) == 0;
}

} // namespace

struct Registry::Transaction {
    QString file; // the settings file, links followed
    Fd lock;
    QString key;  // the open key's full path
    RegFile hive; // as read at the opening, with this access's changes
    bool changed = false;
    QString firstWrite; // the name of the access's first write
};

// The machine hive is the only root and full access the only access; both
// calls stay so that every access reads as the one way the key is used.
Registry::Registry(KeyAccess) {}

Registry::~Registry()
{
    try {
        closeKey();
    } catch (...) {}
}

void Registry::setRootKey(RootKey) {}

bool Registry::openKey(const QString& path, bool canCreate)
{
    closeKey();
    const QString file = throughLinks(hivePath());
    if (!writable(file, canCreate))
        return false;
    Fd held = lock(file);
    if (!held)
        return false;
    auto hive = load(file);
    if (!hive)
        return false;
    const QString key = QStringLiteral("HKEY_LOCAL_MACHINE\\") + path;
    const bool missing = !hive->hasKey(key);
    if (missing && !(canCreate && hive->addKey(key)))
        return false;
    open_.reset(new Transaction{file, std::move(held), key, std::move(*hive), missing, {}});
    return true;
}

void Registry::closeKey()
{
    if (!open_)
        return;
    // The lock goes with the transaction, before a failure leaves here.
    const std::unique_ptr<Transaction> done = std::move(open_);
    if (done->changed && !replace(done->file, done->hive.bytes()) && !done->firstWrite.isEmpty())
        throw RegistryError(setFailed(done->firstWrite));
}

// A failed operation ends the access: what it wrote before is written, and
// the failure goes on once the key is closed. Should those writes be lost
// too, the failure names the first of them.
void Registry::fail(const QString& message)
{
    closeKey();
    throw RegistryError(message);
}

QString Registry::readString(const QString& name)
{
    if (!open_)
        return {};
    const auto value = open_->hive.value(open_->key, name);
    if (!value || value->data.isEmpty())
        return {};
    if (value->type != RegSz && value->type != RegExpandSz)
        fail(QStringLiteral("Ungültiger Datentyp für '%1'").arg(name));
    return open_->hive.text(value->data);
}

void Registry::writeString(const QString& name, const QString& value)
{
    if (!open_)
        throw RegistryError(setFailed(name));
    const auto data = open_->hive.stringData(value);
    if (!data || !encodeWindows1252(value))
        fail(setFailed(name));
    setValue(name, RegSz, *data);
}

void Registry::writeInteger(const QString& name, qint32 value)
{
    if (!open_)
        throw RegistryError(setFailed(name));
    const RegValue number = RegValue::dword(quint32(value));
    setValue(name, number.type, number.data);
}

// The programs' names and texts are Windows-1252, whatever the file's format.
void Registry::setValue(const QString& name, quint32 type, const QByteArray& data)
{
    if (!encodeWindows1252(name) || !open_->hive.setValue(open_->key, name, {type, data}))
        fail(setFailed(name));
    open_->changed = true;
    if (open_->firstWrite.isEmpty())
        open_->firstWrite = name;
}

QString hivePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Brumvik/Zelvora 2.reg");
}

} // namespace platform
