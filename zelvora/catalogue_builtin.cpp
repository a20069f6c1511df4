// The catalogue compiled into the viewer: the build checks the catalogue file
// and writes its lists as the tables included here, so a start builds the
// lists from them without reading or checking anything.
#include "catalogue.h"

namespace zelvora {
namespace {

struct CompiledText {
    const char16_t* text;
    qsizetype size;
};

struct CompiledEntry {
    CompiledText caption;
    int flag;
    CompiledText address;
};

struct CompiledList {
    CompiledText picker, handler;
    Region region;
    Mode mode;
    ListLanguage language;
    int first, count; // its entries in compiledEntries
};

#include "catalogue_data.inc"

// The tables are constant and live as long as the program: the strings refer
// to them instead of copying.
QString fromTable(const CompiledText& text)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.text), text.size);
}

} // namespace

const Catalogue& Catalogue::builtIn()
{
    static const Catalogue catalogue = [] {
        Catalogue built;
        for (const CompiledList& compiled : compiledLists) {
            CatalogueList list{fromTable(compiled.picker),
                               fromTable(compiled.handler),
                               compiled.region,
                               compiled.mode,
                               compiled.language,
                               {}};
            list.entries.reserve(compiled.count);
            for (int i = compiled.first; i < compiled.first + compiled.count; ++i) {
                const CompiledEntry& entry = compiledEntries[i];
                list.entries.append(
                    {fromTable(entry.caption), entry.flag, fromTable(entry.address)});
            }
            built.lists_.append(std::move(list));
        }
        return built;
    }();
    return catalogue;
}

} // namespace zelvora
