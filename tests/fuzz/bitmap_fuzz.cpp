// Feeds arbitrary bytes to the bitmap reader, as the style band loads a
// picture: only its top-left 1003 x 119 pixels are kept. The reader must
// refuse the bytes with a message, with the two fixed ones where the file is
// too short for its header or its signature is not "BM", or give a picture of
// the size its header names, cut to that part. The bytes are not copied, so
// that a read past their end is caught.
#include "bitmapreader.h"
#include "toolkiterror.h"

#include <cstdint>
#include <cstdlib>

using platform::BitmapError;
namespace BitmapMessage = platform::BitmapMessage;

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

quint32 field(const uint8_t* data, size_t at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[at + size_t(i)];
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize keep(1003, 119);
    try {
        const QImage image = platform::decodeBitmap(bytes, keep);
        if (size == 0) {
            require(image.isNull());
            return 0;
        }
        require(!image.isNull() && image.format() == QImage::Format_RGB32);
        // Accepted, so the whole header is there.
        const bool core = field(data, 14, 4) == 12;
        const qint64 width = core ? field(data, 18, 2) : qint32(field(data, 18, 4));
        const qint64 height = core ? field(data, 20, 2) : qAbs(qint64(qint32(field(data, 22, 4))));
        require(width * height <= platform::maxBitmapPixels);
        require(image.width() == qMin<qint64>(width, keep.width())
                && image.height() == qMin<qint64>(height, keep.height()));
    } catch (const BitmapError& e) {
        if (size < 14)
            require(e.message() == BitmapMessage::readError);
        else if (data[0] != 'B' || data[1] != 'M')
            require(e.message() == BitmapMessage::invalid);
        else
            require(!e.message().isEmpty());
    }
    return 0;
}
