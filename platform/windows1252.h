#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The Windows-1252 code page of the settings file. Every byte decodes; the
// five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// decode to the control characters of the same number, so that any byte
// string survives a round trip.
QString decodeWindows1252(const QByteArray& bytes);

// The bytes of the text, or nothing when a character has no byte in the code page.
std::optional<QByteArray> encodeWindows1252(const QString& text);

} // namespace platform
