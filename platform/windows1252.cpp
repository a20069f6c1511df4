/*
 * Maps Windows-1252 bytes to UTF-16 code units one for one, and back; a single table serves
 * decoding by index and encoding by search.
 */
#include "windows1252.h"

namespace platform {

namespace {

// The characters of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t upperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and miss the range test.
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = (b >= 0x80 && b < 0xA0) ? QChar(upperControls[b - 0x80]) : QChar(b);
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+0080 to U+009F go to the search: U+0081 is found there, U+0080 is not.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        qsizetype i = 0;
        while (i < 32 && upperControls[i] != u)
            ++i;
        if (i == 32)
            return std::nullopt;
        // The index gives the byte: U+0178 is at 31, so 0x9F.
        bytes.append(static_cast<char>(0x80 + i));
    }
    return bytes;
}

} // namespace platform
