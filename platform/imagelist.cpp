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

// A picture compiled into the program: it is the build's and never changes.
bool compiledIn(const QString& path)
{
    return path.startsWith(QLatin1String(":/"));
}

// The picture that the build rendered of `path` at `size`, if it did.
QPixmap renderedPicture(const QString& path, const QSize& size)
{
    if (!compiledIn(path))
        return {};
    const QResource rendered(renderedPicturePath(path, size));
    if (!rendered.isValid())
        return {};
    const QByteArray pixels = rendered.uncompressedData();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (pixels.size() != image.sizeInBytes())
        return {};
    std::memcpy(image.bits(), pixels.constData(), pixels.size());
    // Kept with its alpha channel, as a drawn picture has one, opaque or not.
    return QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
}

} // namespace

QString renderedPicturePath(const QString& path, const QSize& size)
{
    QString relative = path;
    if (compiledIn(relative))
        relative.remove(0, 2);
    if (relative.endsWith(QLatin1String(".svg")))
        relative.chop(4);
    return QStringLiteral(":/rendered/%1-%2x%3.argb32")
        .arg(relative)
        .arg(size.width())
        .arg(size.height());
}

QPixmap renderSvg(const QString& path, const QSize& size)
{
    const QPixmap rendered = renderedPicture(path, size);
    if (!rendered.isNull())
        return rendered;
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
    // A picture compiled in is decoded once, and every window that shows it
    // shares that copy.
    const bool shared = compiledIn(path);
    QPixmap pixmap;
    if (shared && QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw unreadable(path);
    pixmap = QPixmap::fromImage(image);
    if (shared)
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

void checkPicture(const QString& path)
{
    // A picture compiled in is decoded by the tests: only its absence could
    // fail here. Checking its header would load the image format plugins long
    // before the picture is decoded.
    if (compiledIn(path)) {
        if (!QResource(path).isValid())
            throw unreadable(path);
        return;
    }
    QImageReader reader(path);
    if (!reader.canRead())
        throw unreadable(path);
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
