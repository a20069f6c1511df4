// Checks the airport catalogue file during the build and writes the compact
// form that the viewer loads: its ten lists as constant tables, so that no
// start reads or checks the file. A file the reader refuses fails the build
// with the reader's message.
//
// Usage: catalogue_compile CATALOGUE.tsv OUTPUT.inc
#include "catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace zelvora;

namespace {

// A C++ UTF-16 string literal of `text`, with everything but printable ASCII
// written as a universal character name, so that the generated file is plain
// ASCII.
QByteArray literal(const QString& text)
{
    QByteArray out = "u\"";
    for (char32_t c : text.toUcs4()) {
        if (c == U'"' || c == U'\\' || c == U'?')
            out += '\\' + QByteArray(1, char(c));
        else if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else if (c <= 0xffff)
            out += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
        else
            out += "\\U" + QByteArray::number(uint(c), 16).rightJustified(8, '0');
    }
    return out + "\"";
}

QByteArray text(const QString& value)
{
    return "{" + literal(value) + ", " + QByteArray::number(value.size()) + "}";
}

const char* regionName(Region region)
{
    switch (region) {
    case Region::Germany:
        return "Region::Germany";
    case Region::Europe:
        return "Region::Europe";
    case Region::USA:
        return "Region::USA";
    }
    return nullptr;
}

const char* modeName(Mode mode)
{
    return mode == Mode::Departures ? "Mode::Departures" : "Mode::Arrivals";
}

const char* languageName(ListLanguage language)
{
    switch (language) {
    case ListLanguage::German:
        return "ListLanguage::German";
    case ListLanguage::English:
        return "ListLanguage::English";
    case ListLanguage::Both:
        return "ListLanguage::Both";
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: catalogue_compile CATALOGUE.tsv OUTPUT.inc\n");
        return 2;
    }
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(args[1]));
        return 1;
    }
    QByteArray entries, lists;
    int first = 0;
    try {
        const Catalogue catalogue = Catalogue::fromTsv(input.readAll());
        for (const CatalogueList& list : catalogue.lists()) {
            for (const CatalogueEntry& entry : list.entries)
                entries += "    {" + text(entry.caption) + ", " + QByteArray::number(entry.flag)
                    + ", " + text(entry.address) + "},\n";
            lists += "    {" + text(list.picker) + ", " + text(list.handler) + ", "
                + regionName(list.region) + ", " + modeName(list.mode) + ", "
                + languageName(list.language) + ", " + QByteArray::number(first) + ", "
                + QByteArray::number(list.entries.size()) + "},\n";
            first += list.entries.size();
        }
    } catch (const CatalogueError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error.message()));
        return 1;
    }

    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(args[2]));
        return 1;
    }
    output.write("// Written by catalogue_compile from the catalogue file; not to be edited.\n"
                 "constexpr CompiledEntry compiledEntries[] = {\n"
                 + entries
                 + "};\n"
                   "constexpr CompiledList compiledLists[] = {\n"
                 + lists + "};\n");
    return output.commit() ? 0 : 1;
}
