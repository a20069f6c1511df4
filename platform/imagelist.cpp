#include "imagelist.h"

#include "toolkiterror.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace platform {

namespace {

BitmapError unreadable(const QString& path)
{
    return BitmapError(QStringLiteral("Bild %1 kann nicht gelesen werden").arg(path));
}

} // namespace

QPixmap renderSvg(const QString& path, const QSize& size)
{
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
    // A picture compiled in never changes: it is decoded once, and every
    // window that shows it shares that copy.
    const bool compiledIn = path.startsWith(u':');
    QPixmap pixmap;
    if (compiledIn && QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw unreadable(path);
    pixmap = QPixmap::fromImage(image);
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
