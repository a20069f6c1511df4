#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// Value types by their registry numbers; any other number is kept as it is.
enum RegType : quint32 {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
};

struct RegValue {
    quint32 type = RegNone;
    // As the registry holds it: strings with their terminating zero (bytes of
    // Windows-1252 in a REGEDIT4 file, UTF-16LE in a version 5.00 file),
    // numbers little-endian.
    QByteArray data;

    static RegValue dword(quint32 number);

    bool operator==(const RegValue& other) const
    {
        return type == other.type && data == other.data;
    }
};

// A registry export as the registry editor writes it, held line by line so
// that writing it back reproduces every line that was not changed byte for
// byte, in the format the file had. Key paths include the root
// ("HKEY_LOCAL_MACHINE\..."); keys and value names compare case-insensitively,
// as in the registry. Where a file states a value twice, the later one counts,
// as when the file is imported.
class RegFile {
public:
    enum class Format {
        Regedit4,        // "REGEDIT4", Windows-1252
        Version5Utf16,   // "Windows Registry Editor Version 5.00", UTF-16LE with byte-order mark
        Version5Utf8,    // the same text in UTF-8, without byte-order mark
        Version5Utf8Bom, // ... and with one
    };

    // Where a file stops being one the registry editor imports.
    struct Unreadable {
        qsizetype line = 0; // counted from 1
        QString text;       // the line, without its line end
    };

    // Nothing when the bytes are not such a file; then `why`, where given,
    // says which line could not be read.
    static std::optional<RegFile> parse(const QByteArray& bytes, Unreadable* why = nullptr);
    // The file that stands for a hive without keys: REGEDIT4.
    static RegFile empty();

    Format format() const { return format_; }
    // The file, with CRLF at the end of every line that has a line end.
    QByteArray bytes() const;

    // The key exists when the file has a section for it or for a key below it.
    bool hasKey(const QString& key) const;
    std::optional<RegValue> value(const QString& key, const QString& name) const;

    // The text of string data as this file holds strings, up to the first zero.
    QString text(const QByteArray& data) const;
    // String data holding the text and its terminating zero; nothing when the
    // file's format cannot hold the text.
    std::optional<QByteArray> stringData(const QString& text) const;

    // Both fail for a key path or value name that the file's format cannot
    // hold or that would break its line, and for a key path that a section
    // cannot state.
    bool addKey(const QString& key);
    bool setValue(const QString& key, const QString& name, const RegValue& value);

private:
    struct Line {
        enum Kind { Other, Key, Value } kind = Other; // Other: header, blank line, comment
        QList<QByteArray>
            raw;           // the line's bytes without line end; a value's continuation lines too
        bool ended = true; // false for a last line without line end
        QString name;      // key path or value name
        RegValue value;
    };

    std::optional<QByteArray> encode(const QString& text) const;
    std::optional<Line> encodedLine(Line::Kind kind, const QList<QString>& texts,
                                    const QString& name, const RegValue& value = {}) const;
    QList<QString> valueLines(const QString& name, const RegValue& value) const;
    qsizetype lastKeyLine(const QString& key) const;
    qsizetype lastValueLine(const QString& key, const QString& name) const;
    void insert(qsizetype at, Line line);

    Format format_ = Format::Regedit4;
    QList<Line> lines_;
};

} // namespace platform
