// The background styles of the top band: plain, clouds and sunset.
#include "Unit1.h"

#include "actions.h"
#include "controls.h"
#include "picturefile.h"
#include "settingskey.h"

namespace zelvora {

namespace {

// Stores the style before anything on screen changes.
void storeStyle(const QString& style)
{
    platform::SettingsKeyAccess reg;
    reg.writeString(platform::SettingsKey::style, style);
    reg.closeKey();
}

} // namespace

void TForm1::Standard1Click()
{
    storeStyle(QStringLiteral("Standard"));
    // The picture stays in the control, hidden.
    Image1->setVisible(false);
}

void TForm1::Wolken1Click()
{
    storeStyle(QStringLiteral("Wolken"));
    Image1->setVisible(true);
    // Read anew at every choice; on failure the earlier picture stays.
    Image1->setPicture(platform::loadPictureFile(QStringLiteral("Styles\\Wolken\\wolken.bmp")));
}

void TForm1::Sonnenuntergang1Click()
{
    storeStyle(QStringLiteral("Sonnenuntergang"));
    Image1->setVisible(true);
    Image1->setPicture(
        platform::loadPictureFile(QStringLiteral("Styles\\Untergang\\untergang.bmp")));
}

} // namespace zelvora
