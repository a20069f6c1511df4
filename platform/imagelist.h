#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {

// Renders an SVG picture at the given size; a picture that cannot be read
// is a BitmapError. A compiled-in picture (":/...") that the build has
// rendered at that size already is taken as the build rendered it.
QPixmap renderSvg(const QString& path, const QSize& size);
// A button glyph of the pictures compiled in (":/glyphs/NAME.svg"), rendered
// at the given size.
QPixmap glyph(const char* name, int width, int height);

// Decodes a picture file (a JPEG by libjpeg, through Qt's image plugins); a
// picture that cannot be read is a BitmapError. A compiled-in picture
// (":/...") is decoded once and then shared; one that the build has decoded
// already is taken as the build decoded it.
QPixmap readPicture(const QString& path);

// The pictures that the build prepares, so that a start loads them finished:
// where it puts an SVG picture (":/flags/08.svg", or "flags/08.svg") rendered
// at `size`, ":/rendered/flags/08-16x16.pixels", and a raster picture
// (":/artwork/zelvora.jpg") decoded, ":/rendered/artwork/zelvora.jpg.pixels".
QString renderedPicturePath(const QString& path, const QSize& size);
QString decodedPicturePath(const QString& path);
// A prepared picture's file: its width, height and QImage format (each a
// 32-bit number of this machine's byte order), then its rows as QImage holds
// them. imageFromPixels gives a null image for anything else.
QByteArray picturePixels(const QImage& image);
QImage imageFromPixels(const QByteArray& pixels);

// A list of equally sized pictures with transparency, addressed by index.
class ImageList {
public:
    ImageList(const QSize& size, const QStringList& svgPaths);

    int count() const { return pictures_.size(); }
    QSize size() const { return size_; }
    // The picture at `index`; a null pixmap for -1 or any index outside the list.
    QPixmap picture(int index) const;

private:
    QSize size_;
    QVector<QPixmap> pictures_;
};

} // namespace platform
