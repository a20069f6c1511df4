#include "bitmapreader.h"

#include "toolkiterror.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

constexpr qint64 fileHeaderSize = 14;
constexpr qint64 coreHeaderSize = 12;
constexpr qint64 infoHeaderSize = 40;
constexpr qint64 masksAt = fileHeaderSize + infoHeaderSize; // bit fields of every info header
// Enough of the file for every header and the bit fields behind an info header.
constexpr qint64 headBytes = fileHeaderSize + 124 + 12;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

[[noreturn]] void fail(const QString& message)
{
    throw BitmapError(message);
}

// Little-endian fields of the first bytes of the file; a field that runs past
// them is a read beyond the end of the stream.
class Head {
public:
    explicit Head(const QByteArray& bytes)
        : bytes_(bytes)
    {}
    void require(qint64 end) const
    {
        if (end > bytes_.size())
            fail(BitmapMessage::readError);
    }
    quint32 u16(qint64 at) const
    {
        require(at + 2);
        return uchar(bytes_[at]) | uchar(bytes_[at + 1]) << 8;
    }
    quint32 u32(qint64 at) const { return u16(at) | u16(at + 2) << 16; }
    qint32 i32(qint64 at) const { return qint32(u32(at)); }

private:
    const QByteArray& bytes_;
};

// The bits of a field lie side by side.
bool contiguous(quint32 mask)
{
    if (mask == 0)
        return true;
    while (!(mask & 1))
        mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

// Checks what Qt's reader takes on trust: that the headers are those of a
// bitmap it reads correctly, that the picture is not too large, and that the
// colour table and the pixels lie in the file behind the headers.
void checkLayout(const QByteArray& bytes, qint64 fileSize)
{
    const Head in(bytes);
    in.require(fileHeaderSize);
    if (bytes[0] != 'B' || bytes[1] != 'M')
        fail(BitmapMessage::invalid);

    const quint32 headerSize = in.u32(fileHeaderSize);
    if (headerSize != coreHeaderSize && headerSize != infoHeaderSize && headerSize != 64
        && headerSize != 108 && headerSize != 124)
        fail(BitmapMessage::invalid);
    in.require(fileHeaderSize + headerSize);

    const bool core = headerSize == coreHeaderSize;
    const qint64 width = core ? qint64(in.u16(18)) : qint64(in.i32(18));
    const qint64 signedHeight = core ? qint64(in.u16(20)) : qint64(in.i32(22));
    const quint32 planes = in.u16(core ? 22 : 26);
    const quint32 bitCount = in.u16(core ? 24 : 28);
    const quint32 compression = core ? quint32(Rgb) : in.u32(30);
    const quint32 coloursUsed = core ? 0 : in.u32(46);

    if (planes != 1)
        fail(BitmapMessage::invalid);
    switch (compression) {
    case Rgb:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
            && bitCount != 32)
            fail(BitmapMessage::invalid);
        break;
    case Rle8:
        if (bitCount != 8)
            fail(BitmapMessage::invalid);
        break;
    case Rle4:
        if (bitCount != 4)
            fail(BitmapMessage::invalid);
        break;
    case BitFields:
        if (bitCount != 16 && bitCount != 32)
            fail(BitmapMessage::invalid);
        break;
    default:
        fail(BitmapMessage::invalid);
    }

    const qint64 height = qAbs(signedHeight);
    if (width <= 0 || height == 0)
        fail(BitmapMessage::invalid);
    if (width * height > maxBitmapPixels)
        fail(QStringLiteral("Bitmap ist zu groß (%1 x %2 Bildpunkte)").arg(width).arg(height));

    qint64 tableAt = fileHeaderSize + headerSize;
    if (compression == BitFields) {
        if (headerSize == infoHeaderSize) // the three masks follow the header
            tableAt += 12;
        in.require(masksAt + 12);
        for (int i = 0; i < 3; ++i)
            if (!contiguous(in.u32(masksAt + 4 * i)))
                fail(BitmapMessage::invalid);
    }
    // The colour table as the reader reads it: all entries a palette picture
    // can use unless the header names fewer or more (at most 256).
    qint64 tableEnd = tableAt;
    if (bitCount <= 8) {
        const qint64 entries = coloursUsed ? coloursUsed : qint64(1) << bitCount;
        if (entries > 256)
            fail(BitmapMessage::invalid);
        tableEnd += entries * (core ? 3 : 4);
    }
    const qint64 pixelsAt = in.u32(10);
    if (pixelsAt < tableEnd) // the pixels would overlap the headers or the table
        fail(BitmapMessage::invalid);
    if (tableEnd > fileSize)
        fail(BitmapMessage::readError);
    // Rows are padded to whole 32-bit words; run-length encoded rows take
    // what they take, at least one byte.
    const qint64 pixelBytes = compression == Rle8 || compression == Rle4
        ? 1
        : (width * bitCount + 31) / 32 * 4 * height;
    if (pixelsAt + pixelBytes > fileSize)
        fail(BitmapMessage::readError);
}

// Qt's reader refuses pictures above a limit of its own; it is raised to the
// largest this reader decodes while one is read.
class AllocationLimit {
public:
    AllocationLimit()
        : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(int(maxBitmapPixels * 4 >> 20));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

} // namespace

QImage decodeBitmap(QIODevice& file, QSize keep)
{
    const qint64 size = file.size();
    if (size == 0)
        return {};
    checkLayout(file.peek(headBytes), size);

    QImage kept;
    {
        const AllocationLimit limit;
        QImageReader reader(&file, "bmp");
        QImage image = reader.read();
        if (image.isNull())
            fail(BitmapMessage::invalid);
        if (keep.isValid() && !QRect(QPoint(), keep).contains(image.rect()))
            image = image.copy(QRect(QPoint(), image.size().boundedTo(keep)));
        kept = std::move(image);
    }
    // A plain bitmap draws its colours and ignores an alpha channel.
    return kept.convertToFormat(QImage::Format_RGB32);
}

QImage decodeBitmap(const QByteArray& file, QSize keep)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return decodeBitmap(buffer, keep);
}

} // namespace platform
