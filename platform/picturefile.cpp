#include "picturefile.h"

#include "bitmapreader.h"
#include "filedescriptor.h"
#include "toolkiterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

BitmapError cannotOpen(const QString& path, int error)
{
    return BitmapError(QStringLiteral("Datei %1 kann nicht geöffnet werden. %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Decodes the file through one descriptor. A folder in place of the file
// cannot be opened as a file. The descriptor is opened without waiting, so
// that a named pipe in place of the file does not hold the program up. A
// regular file is decoded as it is read; anything else is read whole first,
// since the reader needs to move about in the file.
QImage decodePictureFile(const QString& path, QSize keep)
{
    Fd in(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!in)
        throw cannotOpen(path, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        throw cannotOpen(path, errno);
    if (S_ISDIR(st.st_mode))
        throw cannotOpen(path, EISDIR);
    const QString tooLarge = QStringLiteral("Bilddatei %1 ist zu groß").arg(path);
    if (st.st_size > maxPictureFileBytes)
        throw BitmapError(tooLarge);
    if (S_ISREG(st.st_mode)) {
        QFile file;
        if (!file.open(in.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            throw BitmapError(BitmapMessage::readError);
        return decodeBitmap(file, keep);
    }
    const auto bytes = readAll(in.get(), maxPictureFileBytes);
    if (!bytes)
        throw BitmapError(BitmapMessage::readError);
    if (bytes->size() > maxPictureFileBytes)
        throw BitmapError(tooLarge);
    return decodeBitmap(*bytes, keep);
}

} // namespace

QString fullPicturePath(const QString& relativePath)
{
    QString path = relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

QPixmap loadPictureFile(const QString& relativePath, QSize keep)
{
    const QString path = fullPicturePath(relativePath);
    const QString extension = QFileInfo(path).suffix();
    if (extension.compare(QLatin1String("bmp"), Qt::CaseInsensitive) != 0)
        throw BitmapError(
            QStringLiteral("Unbekannte Erweiterung einer Bilddatei (.%1)").arg(extension));
    return QPixmap::fromImage(decodePictureFile(path, keep));
}

} // namespace platform
