#include "bitmapreader.h"

#include "toolkiterror.h"

#include <array>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr qsizetype fileHeaderSize = 14;
constexpr qsizetype coreHeaderSize = 12;
constexpr qsizetype infoHeaderSize = 40;
constexpr qsizetype masksAt = fileHeaderSize + infoHeaderSize;   // bit fields of every info header

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5 };

[[noreturn]] void fail(const QString& message)
{
    throw BitmapError(message);
}

// Little-endian fields of the file; a field that runs past the end is a read
// beyond the end of the stream.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes)
        : data_(reinterpret_cast<const uchar*>(bytes.constData())), size_(bytes.size())
    {
    }
    qsizetype size() const { return size_; }
    const uchar* at(qsizetype offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
            fail(BitmapMessage::readError);
        return data_ + offset;
    }
    quint16 u16(qsizetype offset) const
    {
        const uchar* p = at(offset, 2);
        return quint16(p[0] | p[1] << 8);
    }
    quint32 u32(qsizetype offset) const
    {
        const uchar* p = at(offset, 4);
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    qint32 i32(qsizetype offset) const { return qint32(u32(offset)); }

private:
    const uchar* data_;
    qsizetype size_;
};

// One colour channel held in a bit field of a 16- or 32-bit pixel, widened to
// eight bits. An empty mask gives 0.
class Channel {
public:
    explicit Channel(quint32 mask) : mask_(mask)
    {
        if (mask == 0)
            return;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift_;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits_;
        }
        if (mask != 0)   // the bits of a field lie side by side
            fail(BitmapMessage::invalid);
        max_ = bits_ >= 32 ? std::numeric_limits<quint32>::max() : (quint32(1) << bits_) - 1;
    }
    quint32 operator()(quint32 pixel) const
    {
        if (bits_ == 0)
            return 0;
        const quint32 v = (pixel & mask_) >> shift_;
        if (bits_ >= 8)
            return v >> (bits_ - 8);
        return (v * 255 + max_ / 2) / max_;
    }

private:
    quint32 mask_;
    int shift_ = 0;
    int bits_ = 0;
    quint32 max_ = 0;
};

struct Header {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = Rgb;
    quint32 coloursUsed = 0;
    qsizetype paletteEntry = 4;   // RGBQUAD; RGBTRIPLE after a core header
    qsizetype tableAt = 0;        // where the colour table (or nothing) begins
};

Header readHeader(const Bytes& in)
{
    Header h;
    const quint32 size = in.u32(fileHeaderSize);
    switch (size) {
    case coreHeaderSize: {
        in.at(fileHeaderSize, coreHeaderSize);
        h.width = in.u16(18);
        h.height = in.u16(20);
        if (in.u16(22) != 1)
            fail(BitmapMessage::invalid);
        h.bitCount = in.u16(24);
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
            fail(BitmapMessage::invalid);
        h.paletteEntry = 3;
        h.tableAt = fileHeaderSize + coreHeaderSize;
        break;
    }
    case 40: case 52: case 56: case 108: case 124: {
        in.at(fileHeaderSize, size);
        h.width = in.i32(18);
        const qint32 height = in.i32(22);
        h.topDown = height < 0;
        h.height = qAbs(qint64(height));
        if (in.u16(26) != 1)
            fail(BitmapMessage::invalid);
        h.bitCount = in.u16(28);
        h.compression = in.u32(30);
        h.coloursUsed = in.u32(46);
        h.tableAt = fileHeaderSize + size;
        switch (h.compression) {
        case Rgb:
            if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16
                && h.bitCount != 24 && h.bitCount != 32)
                fail(BitmapMessage::invalid);
            break;
        case BitFields:
            if (h.bitCount != 16 && h.bitCount != 32)
                fail(BitmapMessage::invalid);
            if (size == infoHeaderSize)   // the three masks follow the header
                h.tableAt += 12;
            break;
        case Rle8: case Rle4: case Jpeg: case Png: {
            static const char* const names[] = {"", "RLE8", "RLE4", "", "JPEG", "PNG"};
            fail(QStringLiteral("Bitmap-Komprimierung %1 wird nicht unterstützt")
                     .arg(QLatin1String(names[h.compression])));
        }
        default:
            fail(BitmapMessage::invalid);
        }
        break;
    }
    default:
        fail(BitmapMessage::invalid);
    }
    if (h.width <= 0 || h.height <= 0)
        fail(BitmapMessage::invalid);
    if (h.width * h.height > maxBitmapPixels)
        fail(QStringLiteral("Bitmap ist zu groß (%1 x %2 Bildpunkte)").arg(h.width).arg(h.height));
    return h;
}

QList<QRgb> readPalette(const Bytes& in, const Header& h, qsizetype pixelsAt)
{
    const qint64 entries = qMin<qint64>(h.coloursUsed ? h.coloursUsed : 1u << h.bitCount,
                                        qint64(1) << h.bitCount);
    const qint64 length = entries * h.paletteEntry;
    if (pixelsAt < h.tableAt + length)   // the table would overlap the pixels
        fail(BitmapMessage::invalid);
    const uchar* p = in.at(h.tableAt, length);
    QList<QRgb> palette;
    palette.reserve(entries);
    for (qint64 i = 0; i < entries; ++i, p += h.paletteEntry)
        palette.append(qRgb(p[2], p[1], p[0]));
    return palette;
}

std::array<Channel, 3> readMasks(const Bytes& in, const Header& h)
{
    if (h.compression == BitFields)
        return {Channel(in.u32(masksAt)), Channel(in.u32(masksAt + 4)), Channel(in.u32(masksAt + 8))};
    if (h.bitCount == 16)
        return {Channel(0x7c00), Channel(0x03e0), Channel(0x001f)};
    return {Channel(0xff0000), Channel(0x00ff00), Channel(0x0000ff)};
}

void decodeRow(const uchar* row, QRgb* out, const Header& h, const QList<QRgb>& palette,
               const std::array<Channel, 3>& masks)
{
    const qint64 width = h.width;
    switch (h.bitCount) {
    case 1: case 4: case 8: {
        const int bits = h.bitCount;
        const int perByte = 8 / bits;
        const uint mask = (1u << bits) - 1;
        for (qint64 x = 0; x < width; ++x) {
            const int shift = 8 - bits * int(x % perByte + 1);
            const uint index = (row[x / perByte] >> shift) & mask;
            // An index past the table draws black.
            out[x] = index < uint(palette.size()) ? palette[index] : qRgb(0, 0, 0);
        }
        break;
    }
    case 24:
        for (qint64 x = 0; x < width; ++x, row += 3)
            out[x] = qRgb(row[2], row[1], row[0]);
        break;
    case 16:
        for (qint64 x = 0; x < width; ++x, row += 2) {
            const quint32 v = quint32(row[0]) | quint32(row[1]) << 8;
            out[x] = qRgb(masks[0](v), masks[1](v), masks[2](v));
        }
        break;
    case 32:
        for (qint64 x = 0; x < width; ++x, row += 4) {
            const quint32 v = quint32(row[0]) | quint32(row[1]) << 8 | quint32(row[2]) << 16
                | quint32(row[3]) << 24;
            out[x] = qRgb(masks[0](v), masks[1](v), masks[2](v));
        }
        break;
    }
}

} // namespace

QImage decodeBitmap(const QByteArray& file)
{
    if (file.isEmpty())
        return {};
    const Bytes in(file);
    in.at(0, fileHeaderSize);
    if (file[0] != 'B' || file[1] != 'M')
        fail(BitmapMessage::invalid);
    const Header h = readHeader(in);

    const qint64 pixelsAt = in.u32(10);
    if (pixelsAt < h.tableAt)   // the pixels would overlap the headers
        fail(BitmapMessage::invalid);
    const QList<QRgb> palette = h.bitCount <= 8 ? readPalette(in, h, pixelsAt) : QList<QRgb>();
    const auto masks = readMasks(in, h);

    // Each row is padded to whole 32-bit words.
    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    const uchar* pixels = in.at(pixelsAt, stride * h.height);

    QImage image(int(h.width), int(h.height), QImage::Format_RGB32);
    if (image.isNull())
        fail(QStringLiteral("Nicht genug Speicher für die Bitmap"));
    for (qint64 r = 0; r < h.height; ++r) {
        const int y = int(h.topDown ? r : h.height - 1 - r);
        decodeRow(pixels + r * stride, reinterpret_cast<QRgb*>(image.scanLine(y)), h, palette, masks);
    }
    return image;
}

} // namespace platform
