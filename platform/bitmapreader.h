#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// The messages of the bitmap reader that callers and tests name.
namespace BitmapMessage {
// The file ends before a part that it must hold (headers, colour table, pixels).
inline const QString readError = QStringLiteral("Stream-Lesefehler");
// The signature is not "BM", or a header field is impossible for a bitmap.
inline const QString invalid = QStringLiteral("Bitmap ist ungültig");
} // namespace BitmapMessage

// The largest picture the reader makes, in pixels (256 MiB at four bytes each).
constexpr qint64 maxBitmapPixels = qint64(1) << 26;

// Decodes the contents of a Windows bitmap file into an image of format RGB32.
// No bytes at all give a null image. The file header is followed by a core
// (12-byte) or an info header (40, 52, 56, 108 or 124 bytes); 1, 4 and 8 bits
// per pixel with a colour table, 16 and 32 bits uncompressed or with bit
// fields, and 24 bits are read, rows bottom-up or top-down. An alpha channel is
// ignored, as a plain bitmap draws it. Throws BitmapError for anything else;
// a file is never read beyond its end and no image above maxBitmapPixels is
// made.
QImage decodeBitmap(const QByteArray& file);

} // namespace platform
