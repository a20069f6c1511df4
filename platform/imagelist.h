#pragma once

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
// Where the build puts the rendering of the picture `path` (":/flags/08.svg"
// or "flags/08.svg") at `size`: ":/rendered/flags/08-16x16.argb32", its
// pixels row by row in QImage::Format_ARGB32_Premultiplied.
QString renderedPicturePath(const QString& path, const QSize& size);
// A button glyph of the pictures compiled in (":/glyphs/NAME.svg"), rendered
// at the given size.
QPixmap glyph(const char* name, int width, int height);

// Decodes a picture file (a JPEG by libjpeg, through Qt's image plugins); a
// picture that cannot be read is a BitmapError. A picture compiled in
// (":/...") is decoded once and then shared.
QPixmap readPicture(const QString& path);
// Checks from its header alone that a picture file is one that readPicture
// can decode, and fails as readPicture would where it is not; of a picture
// compiled in, only that it is there.
void checkPicture(const QString& path);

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
