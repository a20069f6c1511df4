// Picture files: the bitmap reader over well-formed and spoilt files, loading
// a file by its relative path from the working folder, and the style pictures
// that the build makes for the viewer.
#include "bitmapreader.h"
#include "picturefile.h"
#include "toolkiterror.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

using namespace platform;

using Files = QList<std::pair<QString, QByteArray>>;
// Lets the type be a column of test data. The alias is needed as well: the comma inside the pair
// would split the macro's argument in two.
Q_DECLARE_METATYPE(Files)

namespace {

// Gives the lowest `bytes` bytes of the value, lowest first, as bitmap files store numbers: le(30,
// 2) is 1e 00. Higher bytes are dropped without notice, and more than four may not be asked for,
// since the shift would exceed the value's width.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
    return out;
}

// A bitmap file with an info header, written field by field.
struct Dib {
    // The defaults below make an uncompressed file with a 40-byte header; a test changes single
    // members before it calls file(). Rows must come already padded to a multiple of four bytes.
    Dib(qint32 width, qint32 height, quint16 bitCount, QByteArray rows, QByteArray table = {})
        : width(width),
          height(height),
          bitCount(bitCount),
          table(std::move(table)),
          rows(std::move(rows))
    {}
    qint32 width;
    // Positive when the bottom row is stored first, negative when the top row is.
    qint32 height;
    quint16 bitCount;
    // 0 stands for plain rows, 3 for bit fields whose masks go into afterInfo.
    quint32 compression = 0;
    // 0 means the full table for the bit count, which is 256 entries at 8 bits.
    quint32 coloursUsed = 0;
    // Only the number written into the file. file() itself always writes 40 bytes of header, so a
    // larger value needs the difference in afterInfo: 124 needs 84 bytes.
    quint32 headerSize = 40;
    QByteArray afterInfo; // bit masks, and the rest of a longer header
    // Four bytes for each entry: blue, green, red and a zero.
    QByteArray table;     // the colour table
    QByteArray rows;      // the pixel rows as the file holds them, padded

    QByteArray file() const
    {
        // The pixels follow the file header of 14 bytes, the info header, its extension and the
        // table. For small24 that is 54, and with 24 bytes of rows the file has 78.
        const quint32 pixelsAt = quint32(14 + 40 + afterInfo.size() + table.size());
        // The order of the fields fixes the offsets that the tests read and patch: file size at 2,
        // start of the pixels at 10, header size at 14, width at 18, height at 22, planes at 26,
        // bit count at 28, compression at 30 and size of the pixel data at 34.
        return "BM" + le(pixelsAt + quint32(rows.size()), 4) + le(0, 4) + le(pixelsAt, 4)
            + le(headerSize, 4) + le(quint32(width), 4) + le(quint32(height), 4) + le(1, 2)
            + le(bitCount, 2) + le(compression, 4) + le(quint32(rows.size()), 4) + le(2835, 4)
            + le(2835, 4) + le(coloursUsed, 4) + le(0, 4) + afterInfo + table + rows;
    }
};

// Takes int values so that 0xff can be written plainly; in a list of char it would be a narrowing
// error.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The file with one little-endian field replaced.
QByteArray withField(QByteArray file, int offset, quint32 value, int size = 4)
{
    // The file is passed by value, so the caller's copy stays intact. As many bytes go in as come
    // out, which keeps all other offsets valid.
    return file.replace(offset, size, le(value, size));
}

// An image of `width` columns from pixels listed top row first.
QImage picture(int width, const QList<QRgb>& pixels)
{
    // The number of pixels must be a multiple of the width. With width 3, pixel 4 lands in column
    // 1 of row 1.
    QImage image(width, int(pixels.size()) / width, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image;
}

const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);

// Three by two pixels at 24 bits, bottom row first, each row padded to 12 bytes.
const QImage small = picture(3, {red, green, blue, white, black, qRgb(0x12, 0x34, 0x56)});
// Each pixel is stored as blue, green, red, so qRgb(0x12, 0x34, 0x56) appears as 56 34 12. Nine
// bytes of pixels and three of padding make a row.
Dib small24()
{
    return Dib(3, 2, 24, bytes({0xff, 0xff, 0xff, 0, 0,    0, 0x56, 0x34, 0x12, 0, 0, 0,
                                0,    0,    0xff, 0, 0xff, 0, 0xff, 0,    0,    0, 0, 0}));
}

// A picture of many colours, so that a misplaced row or column shows.
QImage pattern(int width, int height)
{
    // Red follows the column, green the row and blue both, so a shift by one in either direction
    // changes the colour. Pixel (300, 10) is (44, 20, 182).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y * 2 % 256, (x * 7 + y * 13) % 256));
    return image;
}

// A file as Qt's own bitmap writer makes it.
QByteArray writtenByQt(const QImage& image)
{
    QByteArray file;
    // Writes straight into `file`, so the bytes are there once save returns.
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return file;
}

QImage indexedPattern()
{
    // A width of 37 leaves three bytes of padding in each row at 8 bits.
    QImage image(37, 5, QImage::Format_Indexed8);
    image.setColorCount(40);
    // Red grows by 6 with each entry, so all 40 differ and a wrong index shows. At entry 39 red is
    // 234 and green 60, so no channel leaves its range.
    for (int i = 0; i < 40; ++i)
        image.setColor(i, qRgb(i * 6, 255 - i * 5, (i * 37) % 256));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + 3 * y) % 40));
    return image;
}

// The sources that ImageMagick's convert turns into bitmaps, 29 x 7 pixels, so
// that rows need padding: few colours, many colours (fewer than 256), two.
QImage toolSource(const QString& kind)
{
    static const QRgb few[]
        = {red, green, blue, white, black, qRgb(17, 51, 85), qRgb(204, 102, 51), qRgb(0, 221, 136)};
    // 29 x 7 makes 203 pixels, so even a picture in which every pixel differs fits a palette of
    // 256 colours without loss.
    QImage image(29, 7, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Columns go in threes and each row starts one colour further: pixel (5, 2) takes
            // entry 1 + 2 = 3, white.
            if (kind == QLatin1String("few"))
                image.setPixel(x, y, few[(x / 3 + y) % 8]);
            else if (kind == QLatin1String("two"))
                image.setPixel(x, y, (x + y) % 3 ? white : black);
            else
                image.setPixel(x, y, qRgb(x * 8 % 256, y * 30 % 256, (x * 7 + y * 13) % 256));
        }
    return image;
}

// Runs ImageMagick's convert; its diagnostics go to the test log.
bool convert(const QStringList& arguments)
{
    // The arguments reach the program as a list, without a shell, so characters such as the
    // brackets in an expression need no quoting. A program that can't be started, crashes, takes
    // more than a minute or exits with an error all give false.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("convert"), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The reverse of le: starts at the highest byte and shifts the others in below it. The cast to
// uchar matters, since a signed char of 0x80 or more would set all the higher bits. The whole
// field must lie inside the file.
quint32 field(const QByteArray& file, int offset, int size = 4)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(file.at(offset + i));
    return value;
}

// The info header grown (with zero fields) or cut to `size` bytes, the colour
// table and the pixels moved along: a 40-byte header becomes the 64-byte one
// of OS/2 2.x, a version 5 header one of version 4.
QByteArray withHeaderSize(QByteArray file, quint32 size)
{
    // Bytes are added or removed at the end of the header, so the earlier fields keep their
    // offsets. From 40 to 64, 24 zeros go in at offset 54; from 124 to 108, the 16 bytes from
    // offset 122 go.
    const quint32 old = field(file, 14);
    if (size > old)
        file.insert(14 + old, QByteArray(size - old, '\0'));
    else
        file.remove(14 + size, old - size);
    file = withField(file, 14, size);
    // The pixels have moved by the same number of bytes as the header has grown or shrunk, so the
    // stored offset must follow.
    file = withField(file, 10, field(file, 10) + size - old);
    return withField(file, 2, quint32(file.size()));
}

// The rows of an uncompressed bitmap in the other order, and its height
// negative: the same picture, stored top-down.
QByteArray topDown(QByteArray file)
{
    // Expects a header of at least 40 bytes and a positive height; the core header keeps its sizes
    // elsewhere and in 16 bits.
    const qint32 width = qint32(field(file, 18)), height = qint32(field(file, 22));
    // Rounds the row up to whole groups of 32 bits: 29 pixels at 24 bits are 696 bits, which gives
    // 22 groups or 88 bytes.
    const int stride = (width * int(field(file, 28, 2)) + 31) / 32 * 4;
    const qsizetype pixels = field(file, 10);
    QByteArray rows;
    // Collects the rows from the last stored to the first in a separate array, since replacing
    // them in place would overwrite rows still to be read.
    for (int r = height - 1; r >= 0; --r)
        rows += file.mid(pixels + qsizetype(r) * stride, stride);
    file.replace(pixels, rows.size(), rows);
    return withField(file, 22, quint32(-height));
}

// A 4-bit bitmap with its rows run-length encoded: runs of two alternating
// colours where they repeat, literal pixels (padded to whole words) between.
// ImageMagick writes no such file, so one of its 4-bit files is encoded here.
QByteArray runLengthEncoded4(const QByteArray& file)
{
    const int width = int(field(file, 18)), height = int(field(file, 22));
    const int stride = (width * 4 + 31) / 32 * 4;
    const qsizetype pixels = field(file, 10);
    QByteArray runs;
    for (int r = 0; r < height; ++r) {
        QList<int> row;
        // The left pixel of each pair sits in the upper half of the byte, so even columns are
        // shifted down by four.
        for (int x = 0; x < width; ++x)
            row << (uchar(file.at(pixels + r * stride + x / 2)) >> (x % 2 ? 0 : 4) & 0xf);
        int x = 0;
        while (x < width) {
            int run = 1; // pixels alternating between row[x] and row[x + 1]
            // Compares each pixel with the first or second of the run in turn, so a run of one
            // single colour counts as well. A count has to fit one byte, hence the limit of 255.
            while (x + run < width && run < 255 && row[x + run] == row[x + run % 2])
                ++run;
            // A literal block can't hold fewer than three pixels, because the counts 0, 1 and 2
            // after a zero byte mean end of row, end of picture and a jump. One or two pixels left
            // over are therefore always written as a run.
            if (run >= 4 || width - x < 3) {
                runs += char(run);
                // The count comes first, then both colours in one byte: pixels 1 2 1 2 1 become 05
                // 12. A run of a single last pixel gets 0 as its second colour.
                runs += char(row[x] << 4 | (x + 1 < width ? row[x + 1] : 0));
                x += run;
            } else {
                // At least three pixels are left here, so the count lies between 3 and 5.
                const int count = qMin(width - x, 5);
                // The leading zero byte marks what follows as an escape, and the count from 3 up
                // makes it a literal block.
                QByteArray literal(2, '\0');
                literal[1] = char(count);
                for (int i = 0; i < count; i += 2)
                    literal += char(row[x + i] << 4 | (i + 1 < count ? row[x + i + 1] : 0));
                // Five pixels take three bytes, which with the two in front makes five, so a sixth
                // is added; three or four pixels already end on a word.
                if (literal.size() % 2)
                    literal += '\0';
                runs += literal;
                x += count;
            }
        }
        // The length is given because a zero byte would otherwise end the string at once.
        runs += QByteArray("\0\0", 2); // end of the row
    }
    runs += QByteArray("\0\1", 2); // end of the picture
    QByteArray out = file.left(pixels) + runs;
    // Compression 2 is the 4-bit run-length encoding. The sizes of the pixel data and of the file
    // change with it and are written anew; the headers and the colour table stay as they were.
    out = withField(out, 30, 2);
    out = withField(out, 34, quint32(runs.size()));
    return withField(out, 2, quint32(out.size()));
}

// Compares a decoded picture with the one it was made from, each channel
// within `tolerance` (for bit fields narrower than a byte).
QString differences(const QImage& image, const QImage& expected, int tolerance = 0)
{
    // Comes first because the loop reads both pictures with the same coordinates.
    if (image.size() != expected.size())
        return QStringLiteral("size %1 x %2, not %3 x %4")
            .arg(image.width())
            .arg(image.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is left out of the comparison. The first pixel that differs ends the search,
            // and an empty result means that the pictures agree.
            const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > tolerance || qAbs(qGreen(a) - qGreen(b)) > tolerance
                || qAbs(qBlue(a) - qBlue(b)) > tolerance)
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16)
                    .arg(b, 8, 16);
        }
    return {};
}

QString systemText(int error)
{
    // Takes the text from the system, so the expected messages hold in whatever language and
    // encoding it reports errors.
    return QString::fromLocal8Bit(std::strerror(error));
}

bool putFile(const QString& path, const QByteArray& contents)
{
    // The order counts: the parent folders have to exist before the file can be opened. A short
    // write gives false.
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(contents) == contents.size();
}

} // namespace

// The decoding tests hand bytes to the reader directly or go through a file in a temporary folder.
// Those that load by relative path change the working folder, which belongs to the whole process,
// and so depend on init and cleanup around every data row.
class TestPictureFile : public QObject {
    Q_OBJECT

private slots:
    void init() { workingFolder_ = QDir::currentPath(); }
    // Brings the process back from the temporary folder even when a check has failed, so the next
    // row starts from the same place.
    void cleanup() { QDir::setCurrent(workingFolder_); }

    void decodesBitmap_data();
    void decodesBitmap();
    void decodesToolWrittenBitmap_data();
    void decodesToolWrittenBitmap();
    void keepsTopLeftOfLargePicture();
    void refusesMalformedBitmap_data();
    void refusesMalformedBitmap();
    void loadsFromWorkingFolder_data();
    void loadsFromWorkingFolder();
    void refusesHugeFile();
    void stylePictures_data();
    void stylePictures();

private:
    QString workingFolder_;
};

void TestPictureFile::decodesBitmap_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    // The bit count expected at offset 28, or 0 to skip that check, as for an empty file or a core
    // header, which keeps it at offset 24.
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QImage>("expected");

    QTest::newRow("no bytes: empty picture") << QByteArray() << 0 << QImage();

    QTest::newRow("24 bits, bottom-up, padded rows") << small24().file() << 24 << small;
    {
        Dib d = small24();
        d.height = -2;
        // Swaps the two stored rows of 12 bytes each; with the negative height the file still
        // shows the same picture.
        d.rows = d.rows.mid(12) + d.rows.left(12);
        QTest::newRow("24 bits, top-down") << d.file() << 24 << small;
    }
    {
        // Pixels 1, 0 and 5 with a table of two entries: entry 1 is stored as 30 20 10, which
        // reads as red 0x10, green 0x20, blue 0x30, and entry 0 is blue. Nothing is held for 5, so
        // black is expected.
        Dib d(3, 1, 8, bytes({1, 0, 5, 0}), bytes({0xff, 0, 0, 0, 0x30, 0x20, 0x10, 0}));
        d.coloursUsed = 2;
        QTest::newRow("8 bits, short table, index past it is black")
            << d.file() << 8 << picture(3, {qRgb(0x10, 0x20, 0x30), blue, black});
    }
    {
        // The upper half of a byte is the left pixel: 0x21 0x00 gives entries 2, 1 and 0, which
        // are blue, green and red.
        Dib d(3, 1, 4, bytes({0x21, 0x00, 0, 0}), bytes({0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0}));
        d.coloursUsed = 3;
        QTest::newRow("4 bits") << d.file() << 4 << picture(3, {blue, green, red});
    }
    // a0 40 is 1010 0000 0100 0000 in bits; the highest bit is the leftmost pixel, so the tenth
    // pixel is the second bit of the second byte.
    QTest::newRow("1 bit, a row across two bytes")
        << Dib(10, 1, 1, bytes({0xa0, 0x40, 0, 0}), bytes({0, 0, 0, 0, 0xff, 0xff, 0xff, 0})).file() << 1
        << picture(10, {white, black, white, black, black, black, black, black, black, white});
    // A field's bits become the top bits of the channel's byte, as Qt's
    // reader widens them.
    QTest::newRow("16 bits, 5-5-5")
        << Dib(2, 1, 16, bytes({0x00, 0x7c, 0x10, 0x02})).file() << 16
        << picture(2, {qRgb(248, 0, 0), qRgb(0, 128, 128)});
    {
        // The words are 0x07e0 and 0x0801. The first has all six green bits set, 63, which shifted
        // up by two gives 252; the second has red 1 and blue 1, each shifted up by three to 8.
        Dib d(2, 1, 16, bytes({0xe0, 0x07, 0x01, 0x08}));
        d.compression = 3;
        d.afterInfo = le(0xf800, 4) + le(0x07e0, 4) + le(0x001f, 4);
        QTest::newRow("16 bits, 5-6-5 bit fields")
            << d.file() << 16 << picture(2, {qRgb(0, 252, 0), qRgb(8, 0, 8)});
    }
    QTest::newRow("32 bits, alpha ignored")
        << Dib(1, 1, 32, bytes({0x10, 0x20, 0x30, 0x80})).file() << 32
        << picture(1, {qRgb(0x30, 0x20, 0x10)});
    {
        // The masks put red in the lowest byte, the reverse of the usual order in the row before.
        // A reader that ignored them would swap red and blue.
        Dib d(1, 1, 32, bytes({0x10, 0x20, 0x30, 0x40}));
        d.compression = 3;
        d.headerSize = 124;
        d.afterInfo = le(0xff, 4) + le(0xff00, 4) + le(0xff0000, 4) + le(0xff000000, 4);
        // The four masks take 16 of the 84 bytes that a 124-byte header has beyond the first 40;
        // the other 68 are zeros.
        d.afterInfo += QByteArray(124 - 40 - d.afterInfo.size(), '\0');
        QTest::newRow("32 bits, bit fields in a version 5 header")
            << d.file() << 32 << picture(1, {qRgb(0x10, 0x20, 0x30)});
    }
    // Core header: 16-bit sizes, colour table entries of three bytes.
    QTest::newRow("core header, 24 bits")
        << QByteArray("BM" + le(30, 4) + le(0, 4) + le(26, 4) + le(12, 4) + le(1, 2) + le(1, 2)
                      + le(1, 2) + le(24, 2) + bytes({1, 2, 3, 0}))
        << 0 << picture(1, {qRgb(3, 2, 1)});
    // The pixels start at 14 + 12 + 2 * 3 = 32. Byte 0x40 begins with the bits 0 and 1, so the
    // pixels take the red entry and then the green one.
    QTest::newRow("core header, 1 bit, three-byte colour table")
        << QByteArray("BM" + le(36, 4) + le(0, 4) + le(32, 4) + le(12, 4) + le(2, 2) + le(1, 2)
                      + le(1, 2) + le(1, 2) + bytes({0, 0, 0xff, 0, 0xff, 0, 0x40, 0, 0, 0}))
        << 0 << picture(2, {red, green});

    // 1003 pixels at 24 bits are 3009 bytes, so each row carries three bytes of padding.
    const QImage band = pattern(1003, 119);
    QTest::newRow("1003 x 119, 24 bits, from Qt's writer") << writtenByQt(band) << 24 << band;
    const QImage indexed = indexedPattern();
    QTest::newRow("8 bits with colour table, from Qt's writer")
        << writtenByQt(indexed) << 8 << indexed.convertToFormat(QImage::Format_RGB32);
    // clang-format on
}

void TestPictureFile::decodesBitmap()
{
    QFETCH(QByteArray, file);
    QFETCH(int, bitCount);
    QFETCH(QImage, expected);
    // The low byte is enough, since none of the depths used here exceeds 32.
    if (bitCount) // the fixture is the kind of file its name says
        QCOMPARE(int(uchar(file.at(28))), bitCount);

    const QImage image = decodeBitmap(file);
    // Settles the empty picture first, as it has no format or pixels to compare.
    QCOMPARE(image.isNull(), expected.isNull());
    if (expected.isNull())
        return;
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), expected.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
}

// Bitmaps as ImageMagick writes them from a source picture, and the variants
// it does not write made from its files by moving their parts: each decoded
// pixel for pixel as the source.
void TestPictureFile::decodesToolWrittenBitmap_data()
{
    // clang-format off
    QTest::addColumn<QString>("source");
    // The last option has to be the output format with its colon; the test appends the file name
    // to it.
    QTest::addColumn<QStringList>("options");
    // How the test reworks the written file before loading it; empty leaves it as it is.
    QTest::addColumn<QString>("variant");
    // This and the next two columns describe the file after it has been reworked, and are checked
    // before it is loaded.
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("bitCount");
    // 0 for plain rows, 1 for RLE8, 2 for RLE4, 3 for bit fields. It isn't checked for a 12-byte
    // header, which has no such field.
    QTest::addColumn<int>("compression");
    // One digit for each channel: "565" means five bits of red, six of green and five of blue.
    QTest::addColumn<QString>("fieldBits");   // of red, green and blue, when narrower than a byte

    // Makes alpha 0, one half and 1 in turn from column to column, so a reader that let alpha
    // touch the colours would give a wrong picture.
    const QStringList alpha{"-alpha", "set", "-channel", "A", "-fx", "(i%3)/2", "+channel"};
    const QStringList palette{"-type", "Palette"};
    const QStringList trueColour{"-type", "TrueColor"};
    const QStringList bilevel{"-type", "Bilevel"};

    QTest::newRow("1 bit") << "two" << bilevel + QStringList{"BMP3:"} << "" << 40 << 1 << 0 << "";
    QTest::newRow("4 bits") << "few" << palette + QStringList{"BMP3:"} << "" << 40 << 4 << 0 << "";
    QTest::newRow("8 bits")
        << "many" << palette + QStringList{"-compress", "None", "BMP3:"} << "" << 40 << 8 << 0 << "";
    QTest::newRow("RLE8") << "many" << palette + QStringList{"-compress", "RLE", "BMP3:"} << ""
                          << 40 << 8 << 1 << "";
    QTest::newRow("RLE8, few colours")
        << "few" << palette + QStringList{"-compress", "RLE", "BMP3:"} << "" << 40 << 8 << 1 << "";
    QTest::newRow("RLE8, version 5 header, convert's default for a palette picture")
        << "many" << palette + QStringList{"BMP:"} << "" << 124 << 8 << 1 << "";
    QTest::newRow("4 bits, version 5 header")
        << "few" << palette + QStringList{"BMP:"} << "" << 124 << 4 << 0 << "";
    // convert delivers plain 4-bit rows here; the compression of 2 comes from runLengthEncoded4.
    QTest::newRow("RLE4") << "few" << palette + QStringList{"BMP3:"} << "rle4" << 40 << 4 << 2 << "";
    // convert writes 16-bit bit fields only behind a version 5 header: behind
    // an info header (BMP3:) it leaves the masks out.
    QTest::newRow("16 bits, RGB555 bit fields")
        << "many" << QStringList{"-define", "bmp:subtype=RGB555", "BMP:"} << "" << 124 << 16 << 3 << "555";
    QTest::newRow("16 bits, RGB565 bit fields")
        << "many" << QStringList{"-define", "bmp:subtype=RGB565", "BMP:"} << "" << 124 << 16 << 3 << "565";
    QTest::newRow("16 bits, ARGB4444 bit fields")
        << "many" << alpha + QStringList{"-define", "bmp:subtype=ARGB4444", "BMP:"} << "" << 124 << 16
        << 3 << "444";
    QTest::newRow("24 bits") << "many" << trueColour + QStringList{"BMP3:"} << "" << 40 << 24 << 0 << "";
    QTest::newRow("24 bits, version 5 header, convert's default")
        << "few" << QStringList{"BMP:"} << "" << 124 << 24 << 0 << "";
    // Written with a version 5 header of 124 bytes and then cut to 108.
    QTest::newRow("24 bits, version 4 header")
        << "many" << trueColour + QStringList{"BMP:"} << "v4" << 108 << 24 << 0 << "";
    QTest::newRow("32 bits, alpha ignored")
        << "many" << alpha + QStringList{"-define", "bmp3:alpha=true", "BMP3:"} << "" << 40 << 32 << 0
        << "";
    QTest::newRow("32 bits, alpha bit field ignored")
        << "many" << alpha + QStringList{"BMP:"} << "" << 124 << 32 << 3 << "";
    QTest::newRow("top-down, 8 bits")
        << "many" << palette + QStringList{"-compress", "None", "BMP3:"} << "top-down" << 40 << 8 << 0
        << "";
    QTest::newRow("top-down, 24 bits")
        << "many" << trueColour + QStringList{"BMP3:"} << "top-down" << 40 << 24 << 0 << "";
    QTest::newRow("top-down, RGB565 bit fields")
        << "many" << QStringList{"-define", "bmp:subtype=RGB565", "BMP:"} << "top-down" << 124 << 16
        << 3 << "565";
    QTest::newRow("OS/2 1.x, 1 bit") << "two" << bilevel + QStringList{"BMP2:"} << "" << 12 << 1 << 0 << "";
    QTest::newRow("OS/2 1.x, 4 bits") << "few" << palette + QStringList{"BMP2:"} << "" << 12 << 4 << 0 << "";
    QTest::newRow("OS/2 1.x, 8 bits") << "many" << palette + QStringList{"BMP2:"} << "" << 12 << 8 << 0 << "";
    QTest::newRow("OS/2 1.x, 24 bits")
        << "many" << trueColour + QStringList{"BMP2:"} << "" << 12 << 24 << 0 << "";
    // Starts as a 40-byte header, which withHeaderSize grows to 64 bytes.
    QTest::newRow("OS/2 2.x, 4 bits") << "few" << palette + QStringList{"BMP3:"} << "os2" << 64 << 4 << 0 << "";
    QTest::newRow("OS/2 2.x, 8 bits")
        << "many" << palette + QStringList{"-compress", "None", "BMP3:"} << "os2" << 64 << 8 << 0 << "";
    QTest::newRow("OS/2 2.x, 24 bits")
        << "many" << trueColour + QStringList{"BMP3:"} << "os2" << 64 << 24 << 0 << "";
    // clang-format on
}

void TestPictureFile::decodesToolWrittenBitmap()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QString, variant);
    QFETCH(int, headerSize);
    QFETCH(int, bitCount);
    QFETCH(int, compression);
    QFETCH(QString, fieldBits);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage made = toolSource(source);
    QVERIFY(made.save(dir.filePath("source.ppm"), "PPM"));
    // A field narrower than a byte holds the top bits of the source's channel;
    // Qt's reader puts them back at the top of the byte.
    QImage expected = made;
    // Lowers the expected colours to what the narrow fields can hold, so that the comparison at
    // the end can stay exact.
    if (!fieldBits.isEmpty()) {
        // Scales the value to the field's range, rounding down, and moves it to the top of the
        // byte. With 5 bits, 200 becomes 200 * 31 / 255 = 24 and then 24 * 8 = 192; 255 becomes
        // 248.
        auto narrow
            = [](int value, int bits) { return value * ((1 << bits) - 1) / 255 << (8 - bits); };
        const int r = fieldBits[0].digitValue(), g = fieldBits[1].digitValue(),
                  b = fieldBits[2].digitValue();
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb c = expected.pixel(x, y);
                expected.setPixel(
                    x, y, qRgb(narrow(qRed(c), r), narrow(qGreen(c), g), narrow(qBlue(c), b)));
            }
    }
    // Yields one argument such as "BMP3:" followed by the path. The prefix selects the kind of
    // bitmap, which the extension alone would not.
    options.last() += dir.filePath("written.bmp");
    QVERIFY(convert(QStringList{dir.filePath("source.ppm")} + options));
    QFile written(dir.filePath("written.bmp"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QByteArray file = written.readAll();
    if (variant == QLatin1String("rle4"))
        file = runLengthEncoded4(file);
    else if (variant == QLatin1String("top-down"))
        file = topDown(file);
    else if (variant == QLatin1String("os2"))
        file = withHeaderSize(file, 64);
    else if (variant == QLatin1String("v4"))
        file = withHeaderSize(file, 108);

    // The file is the kind its name says.
    QCOMPARE(int(field(file, 14)), headerSize);
    // Behind a 12-byte header, width, height and planes take two bytes each, so the bit count
    // stands at 24 instead of 28.
    QCOMPARE(int(field(file, headerSize == 12 ? 24 : 28, 2)), bitCount);
    if (headerSize != 12)
        QCOMPARE(int(field(file, 30)), compression);
    if (variant == QLatin1String("top-down"))
        QVERIFY(qint32(field(file, 22)) < 0);

    // Loaded as the viewer loads it, from a file in the working folder.
    QVERIFY(putFile(dir.filePath("Styles/bild.bmp"), file));
    // The loader gets a relative path, which it resolves against this folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    QImage image;
    try {
        image = loadPictureFile(QStringLiteral("Styles\\bild.bmp")).toImage();
    } catch (const BitmapError& e) {
        // Turns a refusal into a test failure that shows the reader's own message.
        QFAIL(qPrintable(e.message()));
    }
    const QString diff = differences(image, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A picture far larger than the band: only its top-left part is kept. The
// file is written row by row, 8192 x 8192 pixels at 24 bits (192 MiB).
void TestPictureFile::keepsTopLeftOfLargePicture()
{
    // 8192 * 3 = 24576 is a multiple of four, so the rows need no padding.
    const int side = 8192;
    // Red repeats every 251 columns and green every 241 rows. Neither number divides the side, so
    // rows or columns taken from the wrong end don't match by chance.
    auto colour = [](int x, int y) { return qRgb(x % 251, y % 241, (x + y) % 256); };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("gross.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const int stride = side * 3;
    Dib header(side, side, 24, {});
    QByteArray head = header.file();
    // The header was built without rows, so its total is only 54 bytes; the real one is 54 + 24576
    // * 8192 = 201326646.
    head = withField(head, 2, quint32(head.size() + qint64(stride) * side));
    QVERIFY(file.write(head) == head.size());
    QByteArray row(stride, '\0');
    for (int r = 0; r < side; ++r) { // bottom row first
        // The first row written is picture row 8191 and the last is row 0, so the part to be kept
        // lies at the end of the file.
        const int y = side - 1 - r;
        for (int x = 0; x < side; ++x) {
            const QRgb c = colour(x, y);
            row[3 * x] = char(qBlue(c));
            row[3 * x + 1] = char(qGreen(c));
            row[3 * x + 2] = char(qRed(c));
        }
        QVERIFY(file.write(row) == stride);
    }
    // Writes out what is still buffered before the loader opens the file.
    file.close();

    QVERIFY(QDir::setCurrent(dir.path()));
    const QPixmap kept = loadPictureFile(QStringLiteral("gross.bmp"));
    QCOMPARE(kept.size(), QSize(1003, 119));
    const QImage image = kept.toImage();
    // At most 477428 bytes: the result may hold only the part that is kept.
    QVERIFY(image.sizeInBytes() <= qsizetype(1003) * 119 * 4);
    QImage expected(1003, 119, QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            expected.setPixel(x, y, colour(x, y));
    const QString diff = differences(image, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestPictureFile::refusesMalformedBitmap_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("file");
    // readError is expected where the file ends too early, invalid where a field has a value that
    // isn't accepted.
    QTest::addColumn<QString>("message");

    const QString readError = BitmapMessage::readError;
    const QString invalid = BitmapMessage::invalid;
    // A valid file of 78 bytes. Most rows spoil one thing in it, so that the message can be put
    // down to that one change.
    const QByteArray good = small24().file();

    QTest::newRow("13 bytes") << good.left(13) << readError;
    QTest::newRow("file header only") << good.left(14) << readError;
    QTest::newRow("info header cut short") << good.left(40) << readError;
    QTest::newRow("signature XX") << QByteArray("XX" + good.mid(2)) << invalid;
    // Against the row with the file header only, this shows that the signature is judged before
    // the lack of an info header.
    QTest::newRow("signature XX, 14 bytes") << QByteArray("XX" + good.mid(2, 12)) << invalid;
    QTest::newRow("signature in lower case") << QByteArray("bm" + good.mid(2)) << invalid;
    QTest::newRow("header size 20") << withField(good, 14, 20) << invalid;
    QTest::newRow("header size 0") << withField(good, 14, 0) << invalid;
    QTest::newRow("no planes") << withField(good, 26, 0, 2) << invalid;
    QTest::newRow("2 bits per pixel") << withField(good, 28, 2, 2) << invalid;
    QTest::newRow("width 0") << withField(good, 18, 0) << invalid;
    QTest::newRow("negative width") << withField(good, 18, quint32(-3)) << invalid;
    QTest::newRow("height 0") << withField(good, 22, 0) << invalid;
    QTest::newRow("unknown compression") << withField(good, 30, 9) << invalid;
    QTest::newRow("bit fields at 24 bits") << withField(good, 30, 3) << invalid;
    QTest::newRow("run-length encoding at 24 bits") << withField(good, 30, 1) << invalid;
    // The bit count is changed as well, because at 24 bits run-length encoding would be refused
    // anyway.
    QTest::newRow("4-bit run-length encoding at 8 bits")
        << withField(withField(good, 28, 8, 2), 30, 2) << invalid;
    QTest::newRow("JPEG inside") << withField(good, 30, 4) << invalid;
    // Offset 30 lies within the 54 bytes of the two headers.
    QTest::newRow("pixels inside the header") << withField(good, 10, 30) << invalid;
    QTest::newRow("pixels beyond the end") << withField(good, 10, 1000) << readError;
    // The missing byte is only padding of the last row, yet the full row is demanded.
    QTest::newRow("pixel data cut short") << good.chopped(1) << readError;
    // 1000 rows of 12 bytes need 12000, and the file holds 24.
    QTest::newRow("more rows than the file holds") << withField(good, 22, 1000) << readError;
    // The message about the size shows that the dimensions are judged before the length of the
    // file, which is far too short as well.
    QTest::newRow("absurd size")
        << withField(withField(good, 18, 100000), 22, 100000)
        << QStringLiteral("Bitmap ist zu groß (100000 x 100000 Bildpunkte)");
    // As a signed number this height is -2147483648, whose positive counterpart doesn't fit in 32
    // bits. The message must still show it correctly.
    QTest::newRow("top-down at the largest height")
        << withField(withField(good, 18, 1), 22, 0x80000000)
        << QStringLiteral("Bitmap ist zu groß (1 x 2147483648 Bildpunkte)");
    {
        Dib d(1, 1, 16, bytes({0, 0, 0, 0}));
        d.compression = 3;
        // 0x0f0f has a gap between its two groups of four bits, so it can't be read as one field.
        d.afterInfo = le(0x0f0f, 4) + le(0x00f0, 4) + le(0xf000, 4);
        QTest::newRow("bit field in two parts") << d.file() << invalid;
    }
    {
        // 256 colours due, two held
        const Dib d(1, 1, 8, bytes({0, 0, 0, 0}), bytes({1, 2, 3, 0, 4, 5, 6, 0}));
        // 256 entries take 1024 bytes and would reach to offset 1078, but the pixels are said to
        // start at 62.
        QTest::newRow("colour table overlapping the pixels") << d.file() << invalid;
        // Now the pixels are said to start behind a full table, at 1078, but the file ends after
        // two entries; so the fault is a short file, not a contradiction in the header.
        QTest::newRow("colour table cut short")
            << withField(d.file(), 10, 14 + 40 + 1024).left(14 + 40 + 8) << readError;
    }
    // clang-format on
}

void TestPictureFile::refusesMalformedBitmap()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    try {
        decodeBitmap(file);
        // Reached only if the reader didn't throw.
        QFAIL("the file was accepted");
    } catch (const BitmapError& e) {
        QCOMPARE(e.message(), message);
    }
}

void TestPictureFile::loadsFromWorkingFolder_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("folders");
    // Names relative to the temporary folder, each with its contents.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");   // %root: the temporary folder
    // Compared only when loading succeeds, so rows that expect a message leave it unset.
    QTest::addColumn<QSize>("size");        // of the picture loaded

    const QString clouds = QStringLiteral("Styles\\Wolken\\wolken.bmp");
    const QByteArray good = small24().file();
    const Files cloudsFile{{"Styles/Wolken/wolken.bmp", good}};
    const QString cannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden. %2");
    // The temporary folder doesn't exist yet when the rows are made, so a marker stands in its
    // place. No digit follows the percent sign, so arg leaves it alone.
    const QString cloudsPath = QStringLiteral("%root/Styles/Wolken/wolken.bmp");

    QTest::newRow("bitmap") << QStringList() << cloudsFile << "" << clouds << "" << QSize(3, 2);
    // The extension is recognised whatever its case.
    QTest::newRow("extension in upper case")
        << QStringList() << Files{{"Styles/BILD.BMP", good}} << "" << "Styles\\BILD.BMP" << ""
        << QSize(3, 2);
    QTest::newRow("parent folder in the path")
        << QStringList{"other"} << cloudsFile << "other" << "..\\" + clouds << "" << QSize(3, 2);
    QTest::newRow("zero bytes: empty picture")
        << QStringList() << Files{{"Styles/Wolken/wolken.bmp", {}}} << "" << clouds << ""
        << QSize(0, 0);

    QTest::newRow("file missing")
        << QStringList{"Styles/Wolken"} << Files() << "" << clouds
        << cannotOpen.arg(cloudsPath, systemText(ENOENT)) << QSize();
    QTest::newRow("folder missing")
        << QStringList() << Files() << "" << clouds << cannotOpen.arg(cloudsPath, systemText(ENOENT))
        << QSize();
    // The file exists under the temporary folder, but the path is taken from "other", and the
    // message names the place where it was looked for.
    QTest::newRow("other working folder")
        << QStringList{"other"} << cloudsFile << "other" << clouds
        << cannotOpen.arg("%root/other/Styles/Wolken/wolken.bmp", systemText(ENOENT)) << QSize();
    // "Styles" is a file here, so the path can't lead through it, and the system reports another
    // error than for a missing folder.
    QTest::newRow("path through a regular file")
        << QStringList() << Files{{"Styles", good}} << "" << clouds
        << cannotOpen.arg(cloudsPath, systemText(ENOTDIR)) << QSize();
    QTest::newRow("folder in place of the file")
        << QStringList{"Styles/Wolken/wolken.bmp"} << Files() << "" << clouds
        << cannotOpen.arg(cloudsPath, systemText(EISDIR)) << QSize();
    // The contents are a valid bitmap, so it is the extension alone that leads to the refusal.
    QTest::newRow("unknown extension, file present")
        << QStringList() << Files{{"Styles/Wolken/wolken.png", good}} << ""
        << "Styles\\Wolken\\wolken.png"
        << QStringLiteral("Unbekannte Erweiterung einer Bilddatei (.png)") << QSize();
    QTest::newRow("not a bitmap")
        << QStringList() << Files{{"Styles/Wolken/wolken.bmp", "XX" + good.mid(2)}} << "" << clouds
        << QString(BitmapMessage::invalid) << QSize();
    // clang-format on
}

void TestPictureFile::loadsFromWorkingFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(Files, files);
    QFETCH(QString, workingFolder);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QSize, size);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    for (const auto& [name, contents] : files)
        QVERIFY(putFile(root.filePath(name), contents));
    // An empty name leaves the temporary folder itself as the working folder.
    QVERIFY(QDir::setCurrent(root.filePath(workingFolder)));

    try {
        const QPixmap loaded = loadPictureFile(path);
        // A row with a message expects a refusal, so getting this far is a failure there.
        QVERIFY2(message.isEmpty(), "the file loaded");
        QCOMPARE(loaded.isNull(), size.isEmpty());
        QCOMPARE(loaded.size(), size);
    } catch (const BitmapError& e) {
        // The canonical path is used because the temporary folder may be reached through a
        // symbolic link, while the message names the resolved working folder.
        QCOMPARE(e.message(), QString(message).replace("%root", QDir(root.path()).canonicalPath()));
    }
}

// A file far larger than any picture is refused before it is read.
void TestPictureFile::refusesHugeFile()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QFile file(root.filePath("huge.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Begins with a complete, valid bitmap, so only the length can be the reason for the refusal.
    QVERIFY(file.write(small24().file()) > 0);
    QVERIFY(file.resize(maxPictureFileBytes + 1)); // sparse: takes no room on disk
    file.close();
    QVERIFY(QDir::setCurrent(root.path()));
    try {
        loadPictureFile(QStringLiteral("huge.bmp"));
        QFAIL("the file was read");
    } catch (const BitmapError& e) {
        // The message is exact and names the full path, which tells this refusal from one by the
        // bitmap reader.
        QCOMPARE(e.message(),
                 QStringLiteral("Bilddatei %1/huge.bmp ist zu groß")
                     .arg(QDir(root.path()).canonicalPath()));
    }
}

// The style pictures made by the build, loaded as the viewer loads them from
// the folder it is started in.
void TestPictureFile::stylePictures_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    QTest::newRow("clouds") << QStringLiteral("Styles\\Wolken\\wolken.bmp");
    QTest::newRow("sunset") << QStringLiteral("Styles\\Untergang\\untergang.bmp");
    // clang-format on
}

void TestPictureFile::stylePictures()
{
    QFETCH(QString, path);
    // The paths are relative, so this has to come before both fullPicturePath and loadPictureFile.
    QVERIFY(QDir::setCurrent(QStringLiteral(VIEWER_FOLDER)));
    QFile file(fullPicturePath(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads 30 bytes, just past the bit count at offset 28.
    QCOMPARE(int(uchar(file.read(30).at(28))), 24);
    file.close();

    const QPixmap picture = loadPictureFile(path);
    // Larger pictures are cut to this size when loaded, so the check shows that the picture fills
    // the whole band.
    QCOMPARE(picture.size(), QSize(1003, 119));

    // Black captions lie on the picture from top to bottom: every pixel stays
    // light enough for a contrast of at least 4.5 to 1 (relative luminance of
    // 0.175 and above).
    const QImage image = picture.toImage();
    // Starts at the luminance of white, the highest possible, so any darker pixel lowers it.
    double darkest = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Undoes the sRGB curve, since luminance is a weighted sum of linear channel values,
            // not of the stored ones.
            auto linear = [](double v) {
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            darkest = qMin(darkest,
                           0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF())
                               + 0.0722 * linear(c.blueF()));
        }
    // The limit follows from the contrast formula with black at luminance 0: (0.175 + 0.05) / 0.05
    // = 4.5.
    QVERIFY2(darkest >= 0.175, qPrintable(QStringLiteral("darkest luminance %1").arg(darkest)));
}

// Supplies the application object that QPixmap needs. The moc include below is required because
// the test class is declared in this source file.
QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
