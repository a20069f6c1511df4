#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "startup.h"

#include "actions.h"
#include "catalogue.h"
#include "application.h"
#include "comboboxex.h"
#include "controls.h"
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

constexpr QSize ClientSize(1004, 668);
const QColor MoneyGreen(192, 220, 192);
const QColor Lime(0, 255, 0);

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
using platform::place;

// The three regions of the catalogue, each named by one caption per language;
// the caption is both a region picker's item and what its handler compares.
struct RegionCaption {
    const char* german;
    const char* english;
    int flag;
};
const RegionCaption Germany{"Flughäfen in Deutschland", "Airports Germany", 1};
const RegionCaption Europe{"Flughäfen in anderen Ländern von Europa", "Airports Europe", 2};
const RegionCaption USA{"Flughäfen in den USA", "Airports USA", 0};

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
    platform::ComboBoxEx* shown;
    const std::vector<platform::ComboBoxEx*>* run;
};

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
    Show Modusan, Modusab, Modeab, Modean;
    Show laender, laenderan, englandab, englandan;
    int points;
};

TForm1::TForm1()
{
    platform::startBrowserEngine();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, MoneyGreen);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    client->setFont(platform::formFont());
    setCentralWidget(client);

    ImageList1 = std::make_unique<platform::ImageList>(QSize(16, 16), flagPaths());

    Action1 = new platform::Action(this, QStringLiteral("Action1"));
    Action1->setObjectName(QStringLiteral("Action1"));
    FileExit1 = new platform::FileExitAction(this, QStringLiteral("&Beenden"));
    FileExit1->setObjectName(QStringLiteral("FileExit1"));
    FileExit1->setToolTip(QStringLiteral("Beenden"));
    FileExit1->setStatusTip(QStringLiteral("Anwendung beenden"));
    Homepage = new platform::BrowseUrlAction(this, QStringLiteral("Homepage"));
    Homepage->setObjectName(QStringLiteral("Homepage"));
    Homepage->setStatusTip(QStringLiteral("URL durchsuchen"));
    Homepage->setUrl(QStringLiteral(ZELVORA_HOMEPAGE));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Beenden1 = new platform::MenuItem(PopupMenu1, QString());
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    Beenden1->setAction(FileExit1);
    PopupMenu1->addAction(Beenden1);

    createMenus();
    createControls();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this,
            [this] { platform::Application::guard([this] { Timer1Timer(); }); });
    Timer2->start();

    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto menu = [bar](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [](QMenu* m, const char* name, const char* caption) {
        auto* it = new platform::MenuItem(m, QString::fromUtf8(caption));
        it->setObjectName(QLatin1String(name));
        m->addAction(it);
        return it;
    };

    Programm1 = menu("Programm1", "Programm");
    Beenden2 = item(Programm1, "Beenden2", "Beenden");
    Beenden2->OnClick = [this] { Beenden2Click(); };

    Styles1 = menu("Styles1", "Styles");
    Standard1 = item(Styles1, "Standard1", "Standard");
    Standard1->OnClick = [this] { Standard1Click(); };
    Wolken1 = item(Styles1, "Wolken1", "Wolken");
    Wolken1->OnClick = [this] { Wolken1Click(); };
    Sonnenuntergang1 = item(Styles1, "Sonnenuntergang1", "Sonnenuntergang");
    Sonnenuntergang1->OnClick = [this] { Sonnenuntergang1Click(); };

    Hilfe1 = menu("Hilfe1", "Hilfe");
    homepagemenu = item(Hilfe1, "homepagemenu", "");
    homepagemenu->setAction(Homepage);
    version = item(Hilfe1, "version", "Auf neue Version prüfen");
    ueber = item(Hilfe1, "ueber", "Über Zelvora 2");
    version->OnClick = [this] { versionClick(); };
    ueber->OnClick = [this] { ueberClick(); };
}

void TForm1::createControls()
{
    QWidget* c = centralWidget();

    auto label = [c](const char* name, int left, int top, int width, int height,
                     const char* caption) {
        auto* l = place(new platform::Label(c), name, left, top, width, height);
        l->setCaption(QString::fromUtf8(caption));
        return l;
    };
    auto button = [c](const char* name, int left, int top, int width, int height,
                      const char* caption) {
        auto* b = place(new platform::SpeedButton(c), name, left, top, width, height);
        b->setText(QString::fromUtf8(caption));
        return b;
    };
    auto display = [](platform::Label* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setFontPointSize(12);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Lime);
        l->setPalette(p);
        l->setBackground(Qt::black);
    };
    auto picker = [this, c](const char* name, int left, int width) {
        auto* p = place(new platform::ComboBoxEx(c), name, left, 88, width, 22);
        p->setImages(ImageList1.get());
        return p;
    };

    Image1 = place(new platform::Image(c), "Image1", 0, 0, 1003, 119);
    Shape1 = place(new platform::Shape(c, Qt::black), "Shape1", 904, 72, 89, 33);
    Label2 = label("Label2", 912, 80, 6, 20, "");
    display(Label2);
    Label1 = label("Label1", 136, 72, 27, 13, "Land:");
    Label3 = label("Label3", 384, 72, 17, 13, "Ort:");
    Label4 = label("Label4", 816, 84, 77, 13, "Aktuelle Uhrzeit:");
    SpeedButton1 = button("SpeedButton1", 8, 16, 105, 41, "English");
    SpeedButton1->setGlyph(glyph("flag-uk", 32, 21));
    Modusan = button("Modusan", 120, 16, 105, 41, "ANKUNFT");
    SpeedButton3 = place(new platform::SpeedButton(c), "SpeedButton3", 560, 16, 105, 41);
    SpeedButton3->setAction(Homepage);
    SpeedButton3->setGlyph(glyph("globe-plug", 32, 32));
    Bevel1 = place(new platform::Bevel(c), "Bevel1", 808, 16, 201, 97);
    Shape2 = place(new platform::Shape(c, Qt::black), "Shape2", 904, 24, 89, 33);
    Label6 = label("Label6", 816, 38, 35, 13, "Modus:");
    Label5 = label("Label5", 909, 32, 73, 20, "ABFLUG");
    display(Label5);
    Bevel2 = place(new platform::Bevel(c), "Bevel2", 896, 16, 109, 97);
    Modusab = button("Modusab", 232, 16, 97, 41, "ABFLUG");
    Label7 = label("Label7", 534, 91, 66, 13, "Ladevorgang:");
    Modeab = button("Modeab", 232, 16, 97, 41, "DEPARTURES");
    Modeab->hide();
    Modean = button("Modean", 120, 16, 105, 41, "ARRIVAL");
    Modean->hide();
    SpeedButton2 = button("SpeedButton2", 8, 16, 105, 41, "Deutsch");
    SpeedButton2->setGlyph(glyph("flag-de", 32, 21));
    SpeedButton2->hide();
    SpeedButton4 = place(new platform::SpeedButton(c), "SpeedButton4", 672, 16, 105, 41);
    SpeedButton4->setAction(FileExit1);
    SpeedButton4->setGlyph(glyph("power", 32, 33));
    SpeedButton5 = button("SpeedButton5", 336, 16, 105, 41, "drucken");
    SpeedButton5->setGlyph(glyph("printer", 32, 32));
    SpeedButton6 = button("SpeedButton6", 448, 16, 105, 41, "Abkürzungen");
    Label8 = label("Label8", 160, 64, 32, 13, "Label8");
    Label8->hide();
    Label9 = label("Label9", 240, 64, 32, 13, "Label9");
    Label9->hide();
    laender = picker("laender", 8, 281);
    laenderan = picker("laenderan", 8, 281);
    WebBrowser5 = place(new platform::WebBrowser(c), "WebBrowser5", 1, 120, 1002, 545);
    WebBrowser5->setPopupMenu(PopupMenu1);
    connect(WebBrowser5, &platform::WebBrowser::ProgressChange, this, [this](int p, int max) {
        platform::Application::guard([=] { WebBrowser5ProgressChange(p, max); });
    });
    Edit5 = place(new QLineEdit(c), "Edit5", 576, 160, 121, 21);
    Edit5->hide();
    ProgressBar1 = place(new QProgressBar(c), "ProgressBar1", 616, 88, 161, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
    europa = picker("europa", 304, 217);
    europaan = picker("europaan", 304, 217);
    deut = picker("deut", 304, 217);
    deutan = picker("deutan", 304, 217);
    usa = picker("usa", 304, 217);
    usaan = picker("usaan", 304, 217);
    engdeutab = picker("engdeutab", 304, 217);
    engdeutan = picker("engdeutan", 304, 217);
    engeuropaab = picker("engeuropaab", 304, 217);
    engeuropaan = picker("engeuropaan", 304, 217);
    leer = place(new platform::ComboBoxEx(c), "leer", 304, 88, 217, 22);
    englandab = picker("englandab", 8, 281);
    englandan = picker("englandan", 8, 281);

    OnActivate = [this] { FormActivate(); };
    bindButtons();
    fillRegionPickers();
    fillCatalogueLists();
    platform::stackWindowedControls(c);

    // Tab order: the browser first, then the hidden address field, then the pickers.
    QWidget* order[] = {WebBrowser5, Edit5,    laenderan, laender,     europa,      europaan,
                        deut,        deutan,   usa,       usaan,       engdeutab,   engdeutan,
                        engeuropaab, engeuropaan, leer,   englandab,   englandan};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::bindButtons()
{
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    SpeedButton5->OnClick = [this] { SpeedButton5Click(); };
    SpeedButton6->OnClick = [this] { SpeedButton6Click(); };
    Modusab->OnClick = [this] { ModusabClick(); };
    Modusan->OnClick = [this] { ModusanClick(); };
    Modeab->OnClick = [this] { ModeabClick(); };
    Modean->OnClick = [this] { ModeanClick(); };
}

void TForm1::fillRegionPickers()
{
    auto fill = [](platform::ComboBoxEx* picker, std::initializer_list<RegionCaption> regions,
                   bool english) {
        for (const RegionCaption& r : regions)
            picker->addItemEx(QString::fromUtf8(english ? r.english : r.german), r.flag);
    };
    fill(laender, {Europe, USA, Germany}, false);
    fill(laenderan, {Germany, Europe, USA}, false);
    fill(englandab, {Europe, Germany, USA}, true);
    fill(englandan, {Europe, Germany, USA}, true);
    laender->OnClick = [this] { laenderClick(); };
    englandab->OnClick = [this] { laenderClick(); };
    laenderan->OnClick = [this] { laenderanClick(); };
    englandan->OnClick = [this] { laenderanClick(); };
}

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
    leer->show();
    // The lists of English Germany stay as they are, under the placeholder.
    for (QWidget* list : {deutan, usaan, europaan, deut, usa, europa, engeuropaan, engeuropaab})
        list->hide();
    Label5->setFontPointSize(view.points);
}

void TForm1::ModusabClick()
{
    showMode({"ABFLUG", Show::Yes, Show::Yes, Show::No, Show::No,
              Show::Yes, Show::No, Show::No, Show::No, 12});
}

void TForm1::ModusanClick()
{
    showMode({"ANKUNFT", Show::Yes, Show::Yes, Show::No, Show::No,
              Show::No, Show::Yes, Show::No, Show::No, 12});
}

void TForm1::ModeabClick()
{
    showMode({"DEPARTURES", Show::No, Show::No, Show::Yes, Show::Yes,
              Show::Keep, Show::Keep, Show::Yes, Show::No, 8});
}

void TForm1::ModeanClick()
{
    showMode({"ARRIVAL", Show::No, Show::No, Show::Yes, Show::Yes,
              Show::No, Show::Keep, Show::No, Show::Yes, 12});
}

void TForm1::laenderClick()
{
    // The departures handler never touches the arrivals lists.
    const std::vector<platform::ComboBoxEx*> run = {leer, deut, usa, europa, engeuropaan,
                                                    engeuropaab, engdeutan, engdeutab};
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
    const std::vector<platform::ComboBoxEx*> german = {leer, deutan, usaan, europaan,
                                                       deut, usa, europa, engeuropaan,
                                                       engeuropaab, engdeutan, engdeutab};
    const std::vector<platform::ComboBoxEx*> english = {leer, deut, usa, europa,
                                                        deutan, usaan, europaan, engeuropaan,
                                                        engeuropaab, engdeutan, engdeutab};
    runRegionTests({
        {laenderan, Germany.german, deutan, &german},
        {laenderan, Europe.german, europaan, &german},
        {laenderan, USA.german, usaan, &german},
        {englandan, Germany.english, engdeutan, &english},
        {englandan, Europe.english, engeuropaan, &english},
        {englandan, USA.english, usaan, &english},
    });
}

void TForm1::fillCatalogueLists()
{
    using Handler = void (TForm1::*)();
    const std::pair<platform::ComboBoxEx*, Handler> lists[] = {
        {deut, &TForm1::deutClick},
        {deutan, &TForm1::deutanClick},
        {engdeutab, &TForm1::engdeutabClick},
        {engdeutan, &TForm1::engdeutanClick},
        {europa, &TForm1::europaClick},
        {europaan, &TForm1::europaanClick},
        {engeuropaab, &TForm1::engeuropaabClick},
        {engeuropaan, &TForm1::engeuropaanClick},
        {usa, &TForm1::usaClick},
        {usaan, &TForm1::usaanClick},
    };
    const Catalogue& catalogue = Catalogue::builtIn();
    for (const auto& [picker, handler] : lists) {
        const CatalogueList* list = catalogue.list(picker->objectName());
        if (!list)
            throw CatalogueError(QStringLiteral("Der Katalog hat keine Liste für %1")
                                     .arg(picker->objectName()));
        for (const CatalogueEntry& entry : list->entries)
            picker->addItemEx(entry.caption, entry.flag);
        picker->OnClick = [this, handler = handler] { (this->*handler)(); };
    }
}

void TForm1::lookUp(platform::ComboBoxEx* picker)
{
    SpeedButton5->setEnabled(true);
    const CatalogueList* list = Catalogue::builtIn().list(picker->objectName());
    // Every entry is compared, in list order, with the picker's text read anew:
    // exactly, case-sensitively, with no blanks trimmed.
    for (const CatalogueEntry& entry : list->entries) {
        if (picker->Text() == entry.caption) {
            Edit5->setText(entry.address);
            WebBrowser5->Navigate(Edit5->text());
        }
    }
}

void TForm1::deutClick() { lookUp(deut); }
void TForm1::deutanClick() { lookUp(deutan); }
void TForm1::engdeutabClick() { lookUp(engdeutab); }
void TForm1::engdeutanClick() { lookUp(engdeutan); }
void TForm1::europaClick() { lookUp(europa); }
void TForm1::europaanClick() { lookUp(europaan); }
void TForm1::engeuropaabClick() { lookUp(engeuropaab); }
void TForm1::engeuropaanClick() { lookUp(engeuropaan); }
void TForm1::usaClick() { lookUp(usa); }
void TForm1::usaanClick() { lookUp(usaan); }

void TForm1::showEvent(QShowEvent* event)
{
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
    Form3->exec();
}

void TForm1::ueberClick()
{
    Form4->exec();
}

} // namespace zelvora
