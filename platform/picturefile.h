#pragma once

#include "bitmapreader.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// The largest picture file that is read, in bytes: the pixels of the largest
// picture at four bytes each, with room for its headers and colour table.
constexpr qint64 maxPictureFileBytes = maxBitmapPixels * 4 + (qint64(64) << 10);

// The part of a style picture that the top band of the main window shows: its
// top-left 1003 x 119 pixels.
constexpr QSize stylePictureArea(1003, 119);

// The full path of a file named relative to the current working folder as it
// is at this moment, with backslashes as folder separators, as in
// "Styles\\Wolken\\wolken.bmp"; the result uses this platform's separator.
QString fullPicturePath(const QString& relativePath);

// Loads a picture file, as a picture control's "load from file" does: the
// picture kind is chosen by the file name's extension (".bmp", in any case,
// for a Windows bitmap; any other is refused), then the file is opened for
// reading and decoded, and only its top-left part of at most `keep` pixels is
// kept. A file of no bytes gives an empty picture. Returns the picture only
// when all of this succeeds, so that a caller that assigns it keeps its
// earlier picture on any failure; throws BitmapError otherwise, "Datei <full
// path> kann nicht geöffnet werden. <system's text>" when the file cannot be
// opened.
QPixmap loadPictureFile(const QString& relativePath, QSize keep = stylePictureArea);

} // namespace platform
