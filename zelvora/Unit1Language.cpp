// The language switch of the main window: the two language buttons.
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"

#include "actions.h"
#include "comboboxex.h"
#include "controls.h"
#include "settingskey.h"
#include "speedbutton.h"

#include <QMenu>

namespace zelvora {

// The texts of one interface language, and what else differs between the two.
struct LanguageTexts {
    // Stored in the settings and shown in Label8, where FormActivate and TForm3 compare it with
    // "Deutsch" and "Englisch". It is therefore a key as well as a caption, and changing it breaks
    // both the restored language and the choice of version page.
    const char* identifier;
    // Selects which mode buttons and language button are visible, and which mode is clicked.
    bool english;
    const char* print;
    const char* mode;
    const char* clock;
    const char* loading;
    const char* country;
    const char* airport;
    const char* exit;
    const char* shortcuts;
    const char* program;
    const char* exitItem;
    const char* help;
    // Also the title of Form3, just as about is also the title of Form4.
    const char* version;
    const char* about;
    const char* sunset;
    // A menu caption only: Wolken1Click stores the fixed word "Wolken" in either language, so the
    // stored style survives a language switch.
    const char* clouds;
};

namespace {

// Filled by position, so both tables must follow the field order of LanguageTexts.
const LanguageTexts German = {"Deutsch",
                              false,
                              "drucken",
                              "Modus:",
                              "Aktuelle Uhrzeit:",
                              "Ladevorgang:",
                              "Land:",
                              "Ort:",
                              "Beenden",
                              "Abkürzungen",
                              "Programm",
                              "Beenden",
                              "Hilfe",
                              "Auf neue Version prüfen",
                              "Über Zelvora 2",
                              "Sonnenuntergang",
                              "Wolken"};

const LanguageTexts English = {"Englisch",
                               true,
                               "print",
                               "Mode:",
                               "current time:",
                               "Loading process:",
                               "Country:",
                               "Airport:",
                               "Exit",
                               "Shortcuts",
                               "Program",
                               "Exit",
                               "Help",
                               "Check for New Version",
                               "About Zelvora 2",
                               "Sunrise",
                               "Clouds"};

// The literals hold umlauts, which take two bytes in UTF-8; a Latin-1 conversion would turn the
// "Ü" of "Über" into two characters.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Also clicked by FormActivate when the stored language is "Englisch", so a start in English
// passes through the same switch and writes the setting again.
void TForm1::SpeedButton1Click()
{
    switchLanguage(English);
}

void TForm1::SpeedButton2Click()
{
    switchLanguage(German);
}

void TForm1::switchLanguage(const LanguageTexts& t)
{
    // The language is stored first: a refused write changes nothing on screen.
    {
        // The inner block ends the settings access before any control is touched.
        platform::SettingsKeyAccess reg;
        reg.writeString(platform::SettingsKey::language, text(t.identifier));
        reg.writeInteger(platform::SettingsKey::number, 123);
        reg.closeKey();
    }

    SpeedButton5->setText(text(t.print));

    Modusan->setVisible(!t.english);
    Modusab->setVisible(!t.english);
    Modeab->setVisible(t.english);
    Modean->setVisible(t.english);
    for (QWidget* region : {laender, laenderan, englandab, englandan})
        region->hide();
    // Only the button for the other language stays visible.
    SpeedButton1->setVisible(!t.english);
    SpeedButton2->setVisible(t.english);

    // The region handlers test the German and the English picker together, so a caption left over
    // from the previous language could still match.
    for (platform::ComboBoxEx* region : {laenderan, englandan, laender, englandab})
        region->ClearSelection();

    Label6->setCaption(text(t.mode));
    Label4->setCaption(text(t.clock));
    Label7->setCaption(text(t.loading));
    Label1->setCaption(text(t.country));
    Label3->setCaption(text(t.airport));
    SpeedButton4->setText(text(t.exit));
    SpeedButton6->setText(text(t.shortcuts));

    // The mode click comes after the region pickers were hidden, so that the
    // one it shows stays shown.
    if (t.english)
        Modeab->Click();

    Programm1->setTitle(text(t.program));
    Beenden2->setText(text(t.exitItem));
    Hilfe1->setTitle(text(t.help));
    version->setText(text(t.version));
    ueber->setText(text(t.about));

    if (t.english) {
        Sonnenuntergang1->setText(text(t.sunset));
        Wolken1->setText(text(t.clouds));
        // From here on Label8 names the current language, which TForm3 reads each time it is
        // displayed.
        Label8->setCaption(text(t.identifier));
    } else {
        Label8->setCaption(text(t.identifier));
        Sonnenuntergang1->setText(text(t.sunset));
        Wolken1->setText(text(t.clouds));
    }

    // The pointer starts as null, so the title is set only if the window exists.
    if (Form3)
        Form3->setWindowTitle(text(t.version));
    if (Form4)
        Form4->setWindowTitle(text(t.about));

    // German ends in departures mode, as English does through Modeab; the click shows laender
    // again after the hiding above.
    if (!t.english)
        Modusab->Click();
}

} // namespace zelvora
