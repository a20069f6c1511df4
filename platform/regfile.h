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
    QByteArray data;   // as the registry holds it: strings with their zero byte, numbers little-endian

    static RegValue dword(quint32 number);

    bool operator==(const RegValue& other) const { return type == other.type && data == other.data; }
};

// A registry export in REGEDIT4 syntax, held line by line so that writing it
// back reproduces every line that was not changed byte for byte. Key paths
// include the root ("HKEY_LOCAL_MACHINE\..."); keys and value names compare
// case-insensitively, as in the registry. Where a file states a value twice,
// the later one counts, as when the file is imported.
class RegFile {
public:
    // Nothing when the bytes are not a REGEDIT4 file as a registry editor imports it.
    static std::optional<RegFile> parse(const QByteArray& bytes);
    // The file that stands for a hive without keys.
    static RegFile empty();

    QByteArray bytes() const;

    // The key exists when the file has a section for it or for a key below it.
    bool hasKey(const QString& key) const;
    std::optional<RegValue> value(const QString& key, const QString& name) const;

    // Both fail for a key path or value name that Windows-1252 cannot hold or
    // that would break its line, and for a key path that a section cannot state.
    bool addKey(const QString& key);
    bool setValue(const QString& key, const QString& name, const RegValue& value);

private:
    struct Line {
        enum Kind { Other, Key, Value } kind = Other;   // Other: header, blank line, comment
        QByteArray raw;       // the line with its line end; a value's continuation lines too
        QString name;         // key path or value name
        RegValue value;
    };

    qsizetype lastKeyLine(const QString& key) const;
    qsizetype lastValueLine(const QString& key, const QString& name) const;
    void insert(qsizetype at, Line line);

    QList<Line> lines_;
};

} // namespace platform
