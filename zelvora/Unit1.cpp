/*
 * Builds and runs the main window: the constructor starts the browser engine, creates the
 * controls, then fills, binds and stacks them. A mode button chooses departures or arrivals and
 * shows a region picker, a region choice shows one airport picker, and an airport choice looks up
 * an address in that picker's list and sends WebBrowser5 there by way of Edit5. The visibility of
 * the pickers is the state these steps share. Regions are matched by caption text, so the pickers
 * are filled from the same constants that the handlers test.
 */
#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "startup.h"

#include "actions.h"
#include "airportpicker.h"
#include "application.h"
#include "catalogue.h"
#include "comboboxex.h"
#include "controls.h"
#include "handlers.h"
#include "imagelist.h"
#include "regional.h"
#include "speedbutton.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include <vector>

namespace zelvora {

TForm1* Form1 = nullptr;

namespace {

// Excludes the menu bar, whose height completeSetup adds.
constexpr QSize ClientSize(1004, 668);

// The position in this list is the picture index that a picker item carries. File numbers are
// padded to two digits: index 3 gives :/flags/03.svg, while index 14 gives :/flags/08.svg, so the
// list keeps 16 entries and later indexes do not shift.
QStringList flagPaths()
{
    QStringList paths;
    for (int i = 0; i < 16; ++i) {
        // Ireland's entries show the same picture as Italy's.
        const int file = i == 14 ? 8 : i;
        paths << QStringLiteral(":/flags/%1.svg").arg(file, 2, 10, QLatin1Char('0'));
    }
    return paths;
}

using platform::glyph;

// The three regions of the catalogue, each named by one caption per language;
// the caption is both a region picker's item and what its handler compares.
struct RegionCaption {
    const char* german;
    const char* english;
    // Index into ImageList1, in the order of flagPaths.
    int flag;
};
const RegionCaption Germany{"Flughäfen in Deutschland", "Airports Germany", 1};
const RegionCaption Europe{"Flughäfen in anderen Ländern von Europa", "Airports Europe", 2};
const RegionCaption USA{"Flughäfen in den USA", "Airports USA", 0};

// Keep leaves a widget as an earlier handler left it, so a mode can pass over a picker without
// deciding its visibility.
enum class Show { Yes, No, Keep };

void apply(QWidget* widget, Show show)
{
    if (show != Show::Keep)
        widget->setVisible(show == Show::Yes);
}

// One test of a region handler: the picker whose text is read, the caption it
// must equal, the airport picker then shown, and the pickers its run assigns.
struct RegionTest {
    platform::ComboBoxEx* picker;
    const char* caption;
    // Must also be a member of run, because only those pickers have their visibility set.
    platform::ComboBoxEx* shown;
    // Points to a vector local to the calling handler, which outlives the call to runRegionTests.
    const std::vector<platform::ComboBoxEx*>* run;
};

// A match shows one picker of its run and hides the rest; without a match nothing changes. With
// "Flughäfen in den USA" chosen in laender and no match in englandab, usa is shown and the other
// seven pickers of that run are hidden.
void runRegionTests(std::initializer_list<RegionTest> tests)
{
    // All tests run, each reading its picker anew; where two match, the later decides.
    for (const RegionTest& test : tests) {
        if (test.picker->Text() != QString::fromUtf8(test.caption))
            continue;
        for (platform::ComboBoxEx* p : *test.run)
            p->setVisible(p == test.shown);
    }
}

} // namespace

// What a mode handler sets, in the order it sets it.
struct TForm1::ModeView {
    const char* caption;
    // The mode handlers fill these fields by position, so a field added or moved here must be
    // followed in all four of them.
    Show Modusan, Modusab, Modeab, Modean;
    Show laender, laenderan, englandab, englandan;
    int points;
};

TForm1::TForm1()
{
    // Comes before setupUi, which creates the controls, the embedded browser among them.
    platform::startBrowserEngine();
    setupUi(this);
    completeSetup();
}

TForm1::~TForm1()
{
    platform::releaseReference(Form1, this);
}

// The order matters: completeActions creates PopupMenu1 before the browser receives it, and
// ImageList1 exists before any picker is given its pointer.
void TForm1::completeSetup()
{
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    // CustomizeWindowHint drops the default title bar buttons, so only those listed remain and
    // there is no maximize button. Changing the flags hides a visible window in Qt, which is why
    // this belongs before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    platform::fitLabels(client);

    ImageList1 = std::make_unique<platform::ImageList>(QSize(16, 16), flagPaths());
    completeActions();

    SpeedButton1->setGlyph(glyph("flag-uk", 32, 21));
    SpeedButton3->setAction(Homepage);
    SpeedButton3->setGlyph(glyph("globe-plug", 32, 32));
    SpeedButton2->setGlyph(glyph("flag-de", 32, 21));
    SpeedButton4->setAction(FileExit1);
    SpeedButton4->setGlyph(glyph("power", 32, 33));
    SpeedButton5->setGlyph(glyph("printer", 32, 32));
    WebBrowser5->setPopupMenu(PopupMenu1);

    for (platform::ComboBoxEx* picker : {laender, laenderan, englandab, englandan})
        picker->setImages(ImageList1.get());
    fillRegionPickers();
    fillCatalogueLists();
    bindHandlers();
    platform::stackWindowedControls(client);

    // Despite its handler's name, this timer drives Timer1Timer. The first tick comes a second
    // after the start, and until then Label2 keeps its earlier text.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    platform::bindEvent(Timer2, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2->start();

    // A QMainWindow's height includes its menu bar, so the bar's hint is added to leave 668 pixels
    // below it.
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
}

// The behaviour of the standard actions, and the browser's context menu,
// which is no part of the menu bar: the form description holds neither.
void TForm1::completeActions()
{
    // Both actions get their behaviour first, before the menu items here and the speed buttons in
    // completeSetup are attached to them.
    platform::makeFileExit(FileExit1);
    platform::makeBrowseUrl(Homepage, QStringLiteral(ZELVORA_HOMEPAGE));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    platform::setAction(Beenden1, FileExit1);
    PopupMenu1->addAction(Beenden1);
    platform::setAction(homepagemenu, Homepage);
}

void TForm1::bindHandlers()
{
    // Only stored here; event() queues the call at the first activation of the window.
    OnActivate = [this] { FormActivate(); };
    platform::setOnClick(Beenden2, [this] { Beenden2Click(); });
    platform::setOnClick(Standard1, [this] { Standard1Click(); });
    platform::setOnClick(Wolken1, [this] { Wolken1Click(); });
    platform::setOnClick(Sonnenuntergang1, [this] { Sonnenuntergang1Click(); });
    platform::setOnClick(version, [this] { versionClick(); });
    platform::setOnClick(ueber, [this] { ueberClick(); });
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
    SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
    Modusab->OnClick = [this] { ModusabClick(); };
    Modusan->OnClick = [this] { ModusanClick(); };
    Modeab->OnClick = [this] { ModeabClick(); };
    Modean->OnClick = [this] { ModeanClick(); };
    // Each direction has one handler for its German and its English region picker, as that handler
    // tests the texts of both.
    laender->OnClick = [this] { laenderClick(); };
    englandab->OnClick = [this] { laenderClick(); };
    laenderan->OnClick = [this] { laenderanClick(); };
    englandan->OnClick = [this] { laenderanClick(); };
    platform::bindEvent(WebBrowser5, &platform::WebBrowser::progressChange, this,
                        &TForm1::WebBrowser5ProgressChange);
}

void TForm1::fillRegionPickers()
{
    auto fill = [](platform::ComboBoxEx* picker, std::initializer_list<RegionCaption> regions,
                   bool english) {
        QList<platform::ComboBoxEx::ItemEx> items;
        for (const RegionCaption& r : regions)
            items.append({QString::fromUtf8(english ? r.english : r.german), r.flag});
        picker->addItemsEx(items);
    };
    // The item order may differ from picker to picker, because the handlers compare the caption
    // and not the item index.
    fill(laender, {Europe, USA, Germany}, false);
    fill(laenderan, {Germany, Europe, USA}, false);
    fill(englandab, {Europe, Germany, USA}, true);
    fill(englandan, {Europe, Germany, USA}, true);
}

// Shared by the four mode handlers: sets the caption, the mode buttons and the region pickers,
// then puts the placeholder back in place of the airport lists.
void TForm1::showMode(const ModeView& view)
{
    Label5->setCaption(QString::fromUtf8(view.caption));
    apply(Modusan, view.Modusan);
    apply(Modusab, view.Modusab);
    apply(Modeab, view.Modeab);
    apply(Modean, view.Modean);
    apply(laender, view.laender);
    apply(laenderan, view.laenderan);
    apply(englandab, view.englandab);
    apply(englandan, view.englandan);
    // The placeholder stays until a region is chosen; leer belongs to every run of the region
    // handlers, so a match hides it.
    leer->show();
    // The lists of English Germany stay as they are, under the placeholder.
    for (QWidget* list : {deutan, usaan, europaan, deut, usa, europa, engeuropaan, engeuropaab})
        list->hide();
    Label5->setFontPointSize(view.points);
}

void TForm1::ModusabClick()
{
    showMode({"ABFLUG", Show::Yes, Show::Yes, Show::No, Show::No, Show::Yes, Show::No, Show::No,
              Show::No, 12});
}

void TForm1::ModusanClick()
{
    showMode({"ANKUNFT", Show::Yes, Show::Yes, Show::No, Show::No, Show::No, Show::Yes, Show::No,
              Show::No, 12});
}

// The German region pickers are kept as they are, since switchLanguage has already hidden them
// when it clicks Modeab.
void TForm1::ModeabClick()
{
    showMode({"DEPARTURES", Show::No, Show::No, Show::Yes, Show::Yes, Show::Keep, Show::Keep,
              Show::Yes, Show::No, 8});
}

void TForm1::ModeanClick()
{
    showMode({"ARRIVAL", Show::No, Show::No, Show::Yes, Show::Yes, Show::No, Show::Keep, Show::No,
              Show::Yes, 12});
}

// The list usa serves both languages, while Germany and Europe have a separate list for each. The
// English tests come last, so they decide if both pickers hold a matching caption.
void TForm1::laenderClick()
{
    // The departures handler never touches the arrivals lists.
    const std::vector<platform::ComboBoxEx*> run
        = {leer, deut, usa, europa, engeuropaan, engeuropaab, engdeutan, engdeutab};
    runRegionTests({
        {laender, Germany.german, deut, &run},
        {laender, Europe.german, europa, &run},
        {laender, USA.german, usa, &run},
        {englandab, Germany.english, engdeutab, &run},
        {englandab, Europe.english, engeuropaab, &run},
        {englandab, USA.english, usa, &run},
    });
}

void TForm1::laenderanClick()
{
    // Both runs hold the same eleven pickers and differ only in the order in which they are
    // assigned, so the final visibility depends on the shown picker alone.
    const std::vector<platform::ComboBoxEx*> german
        = {leer,   deutan,      usaan,       europaan,  deut,     usa,
           europa, engeuropaan, engeuropaab, engdeutan, engdeutab};
    const std::vector<platform::ComboBoxEx*> english
        = {leer,     deut,        usa,         europa,    deutan,   usaan,
           europaan, engeuropaan, engeuropaab, engdeutan, engdeutab};
    runRegionTests({
        {laenderan, Germany.german, deutan, &german},
        {laenderan, Europe.german, europaan, &german},
        {laenderan, USA.german, usaan, &german},
        {englandan, Germany.english, engdeutan, &english},
        {englandan, Europe.english, engeuropaan, &english},
        {englandan, USA.english, usaan, &english},
    });
}

// The ten airport pickers, each bound to its handler; each shows the catalogue
// list made for it and holds it for the lookup.
void TForm1::fillCatalogueLists()
{
    using Handler = void (TForm1::*)();
    // Pointers to members let one loop treat all pickers alike; they are resolved on this object,
    // after setupUi has created the controls.
    const std::pair<AirportPicker * TForm1::*, Handler> pickers[] = {
        {&TForm1::deut, &TForm1::deutClick},
        {&TForm1::deutan, &TForm1::deutanClick},
        {&TForm1::engdeutab, &TForm1::engdeutabClick},
        {&TForm1::engdeutan, &TForm1::engdeutanClick},
        {&TForm1::europa, &TForm1::europaClick},
        {&TForm1::europaan, &TForm1::europaanClick},
        {&TForm1::engeuropaab, &TForm1::engeuropaabClick},
        {&TForm1::engeuropaan, &TForm1::engeuropaanClick},
        {&TForm1::usa, &TForm1::usaClick},
        {&TForm1::usaan, &TForm1::usaanClick},
    };
    const Catalogue& catalogue = Catalogue::builtIn();
    for (const auto& [member, handler] : pickers) {
        AirportPicker* picker = this->*member;
        // The object name from the form description is the catalogue key. Renaming a picker there
        // without renaming its list makes the constructor throw.
        const CatalogueList* list = catalogue.list(picker->objectName());
        if (!list)
            throw CatalogueError(
                QStringLiteral("Der Katalog hat keine Liste für %1").arg(picker->objectName()));
        picker->setImages(ImageList1.get());
        picker->setList(*list);
        // The handler is copied into the closure by an init capture, because the loop variable
        // ends with each pass and a structured binding cannot be captured by plain name before
        // C++20.
        picker->OnClick = [this, handler = handler] { (this->*handler)(); };
    }
}

// Edit5 keeps the address last requested, which SpeedButton5Click checks before printing. If no
// entry matches, the address and the page stay as they are; if several match, each is requested in
// turn and the last one remains in Edit5.
void TForm1::lookUp(const AirportPicker& picker)
{
    // Enabled on any airport click, before the search and whether or not an entry matches.
    SpeedButton5->setEnabled(true);
    // Every entry is compared, in list order, with the picker's text read anew:
    // exactly, case-sensitively, with no blanks trimmed.
    for (const CatalogueEntry& entry : picker.list().entries) {
        if (picker.Text() == entry.caption) {
            Edit5->setText(entry.address);
            WebBrowser5->Navigate(Edit5->text());
        }
    }
}

void TForm1::deutClick()
{
    lookUp(*deut);
}
void TForm1::deutanClick()
{
    lookUp(*deutan);
}
void TForm1::engdeutabClick()
{
    lookUp(*engdeutab);
}
void TForm1::engdeutanClick()
{
    lookUp(*engdeutan);
}
void TForm1::europaClick()
{
    lookUp(*europa);
}
void TForm1::europaanClick()
{
    lookUp(*europaan);
}
void TForm1::engeuropaabClick()
{
    lookUp(*engeuropaab);
}
void TForm1::engeuropaanClick()
{
    lookUp(*engeuropaan);
}
void TForm1::usaClick()
{
    lookUp(*usa);
}
void TForm1::usaanClick()
{
    lookUp(*usaan);
}

void TForm1::showEvent(QShowEvent* event)
{
    // Only the first show centres the window, so a later show or a restore leaves it where the
    // user moved it.
    if (!centred_) {
        centred_ = true;
        platform::centreOnDesktop(this);
    }
    QMainWindow::showEvent(event);
}

void TForm1::Beenden2Click()
{
    close();
}

void TForm1::Timer1Timer()
{
    Label2->setCaption(platform::longTimeText(QTime::currentTime()));
}

void TForm1::WebBrowser5ProgressChange(int Progress, int /*ProgressMax*/)
{
    // The bar keeps its range; it ignores values outside it, so clamp them.
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), Progress, ProgressBar1->maximum()));
}

// The version-check and About windows, shown modally; their result is not used.
void TForm1::versionClick()
{
    // exec returns once the window has closed; its nested event loop keeps the clock timer running
    // meanwhile. Form3 must be set by then.
    Form3->exec();
}

void TForm1::ueberClick()
{
    Form4->exec();
}

} // namespace zelvora
