#include "imagelist.h"

#include "toolkiterror.h"

#include <QPainter>
#include <QSvgRenderer>

namespace platform {

QPixmap renderSvg(const QString& path, const QSize& size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        throw BitmapError(QStringLiteral("Bild %1 kann nicht gelesen werden").arg(path));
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
