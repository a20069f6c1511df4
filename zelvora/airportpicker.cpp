#include "airportpicker.h"

#include "catalogue.h"

namespace zelvora {

AirportPicker::AirportPicker(QWidget* parent)
    : ComboBoxEx(parent)
{}

void AirportPicker::setList(const CatalogueList& list)
{
    list_ = &list;
    for (const CatalogueEntry& entry : list.entries)
        addItemEx(entry.caption, entry.flag);
}

} // namespace zelvora
