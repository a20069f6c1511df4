#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace platform {

// The messages of the bitmap reader that callers and tests name.
namespace BitmapMessage {
// The file ends before a part that it must hold (headers, colour table, pixels).
inline const QString readError = QStringLiteral("Stream-Lesefehler");
// The signature is not "BM", a header field is impossible for a bitmap, or the
// picture cannot be decoded.
inline const QString invalid = QStringLiteral("Bitmap ist ungültig");
} // namespace BitmapMessage

// The largest picture the reader decodes, in pixels (256 MiB at four bytes each).
constexpr qint64 maxBitmapPixels = qint64(1) << 26;

// Decodes a Windows bitmap file, read from the start of `file` (a device with
// random access, such as a file or a buffer), into an image of format RGB32.
// No bytes at all give a null image. When `keep` is valid, only the top-left
// part of at most that size is kept; the whole picture is decoded first, so
// that for a moment the decoded picture (up to maxBitmapPixels at four bytes
// each) and the kept part are both in memory.
//
// The file's layout is checked first: the signature "BM", a core (12-byte),
// info (40), OS/2 (64), version 4 (108) or version 5 (124) header, a size of
// at most maxBitmapPixels, contiguous bit fields, and a colour table and
// pixels that lie in the file behind the headers. Qt's own BMP reader then
// decodes it: 1, 4 and 8 bits per pixel with a colour table, uncompressed or
// run-length encoded (RLE8, RLE4), 16 and 32 bits uncompressed or with bit
// fields, and 24 bits; rows bottom-up or top-down. An alpha channel is
// ignored, as a plain bitmap draws it. Throws BitmapError for anything else.
QImage decodeBitmap(QIODevice& file, QSize keep = {});
QImage decodeBitmap(const QByteArray& file, QSize keep = {});

} // namespace platform
