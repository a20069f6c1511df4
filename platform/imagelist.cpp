#include "imagelist.h"

#include "toolkiterror.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QSvgRenderer>

#include <cstring>

namespace platform {

namespace {

BitmapError unreadable(const QString& path)
{
    return BitmapError(QStringLiteral("Bild %1 kann nicht gelesen werden").arg(path));
}

// The part of a compiled-in picture's path below ":/".
QString relativePath(const QString& path)
{
    return path.startsWith(QLatin1String(":/")) ? path.mid(2) : path;
}

// The picture the build prepared at `prepared`, or a null image.
QImage preparedPicture(const QString& prepared)
{
    const QResource resource(prepared);
    return resource.isValid() ? imageFromPixels(resource.uncompressedData()) : QImage();
}

// The header of a pixels file: width, height, QImage format.
constexpr qsizetype HeaderSize = 3 * sizeof(quint32);

} // namespace

QString renderedPicturePath(const QString& path, const QSize& size)
{
    QString relative = relativePath(path);
    if (relative.endsWith(QLatin1String(".svg")))
        relative.chop(4);
    return QStringLiteral(":/rendered/%1-%2x%3.pixels").arg(relative).arg(size.width()).arg(size.height());
}

QString decodedPicturePath(const QString& path)
{
    return QStringLiteral(":/rendered/%1.pixels").arg(relativePath(path));
}

QByteArray picturePixels(const QImage& image)
{
    const quint32 header[] = {quint32(image.width()), quint32(image.height()), quint32(image.format())};
    QByteArray pixels(reinterpret_cast<const char*>(header), HeaderSize);
    pixels.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return pixels;
}

QImage imageFromPixels(const QByteArray& pixels)
{
    if (pixels.size() < HeaderSize)
        return {};
    quint32 header[3];
    std::memcpy(header, pixels.constData(), HeaderSize);
    if (header[2] <= QImage::Format_Invalid || header[2] >= QImage::NImageFormats)
        return {};
    QImage image{int(header[0]), int(header[1]), QImage::Format(header[2])};
    if (image.isNull() || pixels.size() - HeaderSize != image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), pixels.constData() + HeaderSize, image.sizeInBytes());
    return image;
}

QPixmap renderSvg(const QString& path, const QSize& size)
{
    if (path.startsWith(QLatin1String(":/"))) {
        QImage rendered = preparedPicture(renderedPicturePath(path, size));
        // Kept with its alpha channel, as a drawn picture has one, opaque or not.
        if (rendered.size() == size)
            return QPixmap::fromImage(std::move(rendered), Qt::NoOpaqueDetection);
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        throw unreadable(path);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QPixmap glyph(const char* name, int width, int height)
{
    return renderSvg(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(name)),
                     QSize(width, height));
}

QPixmap readPicture(const QString& path)
{
    // A picture compiled in never changes: the build has decoded it, or the
    // first read does; every window that shows it shares that copy.
    const bool compiledIn = path.startsWith(QLatin1String(":/"));
    QPixmap pixmap;
    if (compiledIn && QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImage image = compiledIn ? preparedPicture(decodedPicturePath(path)) : QImage();
    if (image.isNull()) {
        QImageReader reader(path);
        image = reader.read();
    }
    if (image.isNull())
        throw unreadable(path);
    pixmap = QPixmap::fromImage(std::move(image));
    if (compiledIn)
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

ImageList::ImageList(const QSize& size, const QStringList& svgPaths)
    : size_(size)
{
    pictures_.reserve(svgPaths.size());
    for (const QString& path : svgPaths)
        pictures_.append(renderSvg(path, size));
}

QPixmap ImageList::picture(int index) const
{
    if (index < 0 || index >= pictures_.size())
        return {};
    return pictures_.at(index);
}

} // namespace platform
