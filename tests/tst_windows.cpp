// The splash, version-check and About windows: their layout and artwork, the
// version page each display requests, the ways they close, and the rule by
// which the two splash instances close the splash.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "actions.h"
#include "application.h"
#include "controls.h"
#include "startup.h"
#include "testsupport.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace zelvora;

namespace {

const QString ArtworkPath = QStringLiteral(":/artwork/zelvora.jpg");

// The first start-of-frame marker of a JPEG stream: 0xC0 baseline, 0xC2
// progressive, 0 where there is none before the scan data.
int startOfFrame(const QByteArray& jpeg)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return 0;
    int at = 2;
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at]) != 0xFF)
            return 0;
        const int marker = uchar(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        if (marker == 0xDA)
            return 0;
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return 0;
}

// Records every display of a splash window: which instance, shown when,
// hidden when (milliseconds on one clock).
class SplashWatch : public QObject {
public:
    struct Display {
        QObject* splash;
        qint64 shown;
        qint64 hidden;
        // The instance whose timer's click on its hidden button closed the
        // splash, and how many such clicks came while it was shown.
        QObject* closedBy = nullptr;
        int ticksWhileShown = 0;
    };
    QVector<Display> displays;
    QElapsedTimer clock;

    // Follows the clicks of an instance's hidden button: a click presses the
    // button before it runs the click handler, which closes the splash.
    void follow(TForm2* splash)
    {
        if (followed.contains(splash))
            return;
        followed << splash;
        QObject::connect(splash->Button1, &QPushButton::pressed, this, [this, splash] {
            clicking = splash;
            if (!displays.isEmpty() && displays.last().hidden < 0)
                ++displays.last().ticksWhileShown;
        });
        QObject::connect(splash->Button1, &QPushButton::clicked, this,
                         [this] { clicking = nullptr; });
    }

    SplashWatch()
    {
        clock.start();
        qApp->installEventFilter(this);
    }
    ~SplashWatch() override { qApp->removeEventFilter(this); }

    bool shown(QObject* splash) const
    {
        return std::any_of(displays.begin(), displays.end(),
                           [splash](const Display& d) { return d.splash == splash; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* splash = qobject_cast<TForm2*>(watched)) {
            if (event->type() == QEvent::Show) {
                follow(splash);
                displays.append({watched, clock.elapsed(), -1});
            } else if (event->type() == QEvent::Hide && !displays.isEmpty()
                       && displays.last().splash == watched) {
                displays.last().hidden = clock.elapsed();
                displays.last().closedBy = clicking;
            }
        }
        return false;
    }

private:
    QList<QObject*> followed;
    QObject* clicking = nullptr;
};

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

    // The windows the program created; each test gets fresh version-check and
    // About windows in their references and puts these back afterwards.
    TForm3* createdForm3 = nullptr;
    TForm4* createdForm4 = nullptr;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm4> form4;

    static QDialog* window(const QString& name)
    {
        if (name == QLatin1String("Form2"))
            return Form2;
        if (name == QLatin1String("Form3"))
            return Form3;
        return Form4;
    }

    // Only the splash instances a test makes may tick: the timers of all
    // earlier ones stop. A new first instance is created, as at program
    // start, with its timer's period set (which restarts it).
    static TForm2* freshFirstSplash(int interval)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* splash = qobject_cast<TForm2*>(w))
                splash->Timer1->stop();
        }
        TForm2* first = platform::Application::instance()->createForm(Form2);
        first->Timer1->setInterval(interval);
        return first;
    }

    // Shows `dialog` modally and runs `whileShown` inside its display; the
    // display must end by what `whileShown` does, else it is closed and the
    // test fails.
    static bool showModal(QDialog* dialog, const std::function<void(QWidget*)>& whileShown)
    {
        bool ranInside = false;
        testsupport::withNextModal([&](QWidget* modal) {
            ranInside = modal == dialog;
            whileShown(modal);
            if (modal->isVisible()) {
                ranInside = false;
                modal->close();
            }
        });
        dialog->exec();
        return ranInside;
    }

    static QString germanPage()
    {
        return QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300d.htm");
    }
    static QString englishPage()
    {
        return QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300e.htm");
    }

private slots:
    void initTestCase()
    {
        createForms();
        // These tests open the windows themselves; the start-up stays out of it.
        Form1->OnActivate = {};
        createdForm3 = Form3;
        createdForm4 = Form4;
        // Off the screen's centre, so that centring on it differs from centring on the desktop.
        Form1->move(40, 30);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1, testsupport::Patience));
    }
    void init()
    {
        form3 = std::make_unique<TForm3>();
        form4 = std::make_unique<TForm4>();
        Form3 = form3.get();
        Form4 = form4.get();
        Form1->Label8->setText(QStringLiteral("Label8"));
    }
    void cleanup()
    {
        form3.reset();
        form4.reset();
        Form3 = createdForm3;
        Form4 = createdForm4;
    }

    void windows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("minimize");
        // The About window's client area fits its components; the others may be resized.
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("splash") << "Form2" << QSize(453, 339) << "" << false << false << false;
        QTest::newRow("version check")
            << "Form3" << QSize(514, 278) << "Form3" << true << false << false;
        QTest::newRow("About") << "Form4" << QSize(473, 345) << "Form4" << true << true << true;
        // clang-format on
    }
    void windows()
    {
        QFETCH(QString, name);
        QFETCH(QSize, client);
        QFETCH(QString, caption);
        QFETCH(bool, border);
        QFETCH(bool, minimize);
        QFETCH(bool, fixedSize);
        QDialog* w = window(name);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->size(), client);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(!w->isVisible());
        const Qt::WindowFlags flags = w->windowFlags();
        QCOMPARE(!(flags & Qt::FramelessWindowHint), border);
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minimize);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->minimumSize() == w->maximumSize(), fixedSize);
    }

    // Every component by name, in creation order, with its place, text and
    // visibility. A label's width follows its text (width -1 here).
    void components_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QList<QRect>>("places");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("visible");
        const QString notice = QStringLiteral("Brumvik");
        QTest::newRow("splash")
            << "Form2" << QStringList {"Image1", "Shape1", "Label1", "Label2", "Label3", "Button1"}
            << QList<QRect> {{-8, 0, 473, 273},  {0, 272, 465, 73},  {176, 272, -1, 20},
                             {128, 296, -1, 16}, {184, 320, -1, 16}, {192, 40, 75, 25}}
            << QStringList {"",    "", "^Version 2\\.3\\.0\\.0$", notice, "^Stand: 2005-29-09 $",
                            "^OK$"}
            << QList<bool> {true, true, true, true, true, false};
        QTest::newRow("version check")
            << "Form3" << QStringList {"WebBrowser1", "Button1", "Edit1"}
            << QList<QRect> {{0, 0, 537, 281}, {216, 224, 75, 25}, {168, 80, 121, 21}}
            << QStringList {"", "^OK$", "^Edit1$"} << QList<bool> {true, true, false};
        QTest::newRow("About")
            << "Form4" << QStringList {"Shape1", "Image1", "Label1", "Label2", "Label3", "Button1"}
            << QList<QRect> {{0, 272, 473, 73},  {0, 0, 473, 273},   {184, 272, -1, 20},
                             {136, 296, -1, 16}, {192, 320, -1, 16}, {199, 187, 75, 25}}
            << QStringList {"",    "", "^Version 2\\.3\\.0\\.0$", notice, "^Stand: 2005-29-09 $",
                            "^OK$"}
            << QList<bool> {true, true, true, true, true, true};
        // clang-format on
    }
    void components()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, components);
        QFETCH(QList<QRect>, places);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, visible);
        QDialog* w = window(name);
        QStringList created;
        for (QObject* child : w->children()) {
            if (child->isWidgetType())
                created << child->objectName();
        }
        QCOMPARE(created, components);
        for (int i = 0; i < components.size(); ++i) {
            auto* c = w->findChild<QWidget*>(components[i]);
            QRect place = places[i];
            if (place.width() < 0)
                place.setWidth(c->sizeHint().width());
            QCOMPARE(c->geometry(), place);
            QCOMPARE(!c->isHidden(), visible[i]);
            QString text;
            if (auto* label = qobject_cast<QLabel*>(c))
                text = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(c))
                text = button->text();
            else if (auto* edit = qobject_cast<QLineEdit*>(c))
                text = edit->text();
            if (texts[i].isEmpty())
                QVERIFY2(text.isEmpty(), qPrintable(components[i]));
            else
                QVERIFY2(QRegularExpression(texts[i]).match(text).hasMatch(),
                         qPrintable(components[i] + QLatin1String(": ") + text));
        }
    }

    // White on black, in the designed sizes, each line inside the window.
    void bandLines_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("points");
        for (const char* form : {"Form2", "Form4"}) {
            QTest::addRow("%s version", form) << form << "Label1" << true << 12;
            QTest::addRow("%s notice", form) << form << "Label2" << false << 10;
            QTest::addRow("%s date", form) << form << "Label3" << false << 10;
        }
        // clang-format on
    }
    void bandLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(bool, bold);
        QFETCH(int, points);
        QDialog* w = window(name);
        auto* line = w->findChild<platform::Label*>(label);
        QCOMPARE(line->font().bold(), bold);
        QCOMPARE(line->font().pointSize(), points);
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(line->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(line->autoFillBackground());
        QVERIFY2(line->geometry().right() < w->width(), qPrintable(line->text()));
    }

    void sameNoticeInBothWindows() { QCOMPARE(Form2->Label2->text(), Form4->Label2->text()); }

    // The artwork as the build wrote it: a progressive JPEG of 461 x 271,
    // blue in tone.
    void artwork()
    {
        QFile file(ArtworkPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        QCOMPARE(startOfFrame(jpeg), 0xC2);

        QImageReader reader(ArtworkPath);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(461, 271));
        qint64 red = 0, blue = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                red += qRed(p);
                blue += qBlue(p);
            }
        }
        QVERIFY2(blue > red * 3 / 2,
                 qPrintable(QStringLiteral("red %1, blue %2").arg(red).arg(blue)));
    }
    void startOfFrameReader_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<int>("marker");
        const QByteArray app0("\xFF\xE0\x00\x04\x4A\x46", 6);
        QTest::newRow("progressive after a segment")
            << QByteArray("\xFF\xD8", 2) + app0 + QByteArray("\xFF\xC2\x00\x02", 4) << 0xC2;
        QTest::newRow("baseline") << QByteArray("\xFF\xD8\xFF\xC0\x00\x02", 6) << 0xC0;
        QTest::newRow("tables are no frame")
            << QByteArray("\xFF\xD8\xFF\xC4\x00\x02\xFF\xC2\x00\x02", 10) << 0xC2;
        QTest::newRow("not a JPEG") << QByteArray("\x89PNG") << 0;
        // clang-format on
    }
    // The marker reader of the artwork check itself, on hand-made streams.
    void startOfFrameReader()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(int, marker);
        QCOMPARE(startOfFrame(jpeg), marker);
    }

    // Both windows decode the artwork and stretch it over their picture box.
    void artworkInWindows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::newRow("splash") << "Form2";
        QTest::newRow("About") << "Form4";
        // clang-format on
    }
    void artworkInWindows()
    {
        QFETCH(QString, name);
        auto* image = window(name)->findChild<platform::Image*>(QStringLiteral("Image1"));
        QCOMPARE(image->picture().size(), QSize(461, 271));
        QCOMPARE(image->picture().toImage().convertToFormat(QImage::Format_RGB32),
                 QImage(ArtworkPath).convertToFormat(QImage::Format_RGB32));
        QImage stretched(image->size(), QImage::Format_RGB32);
        {
            QPainter painter(&stretched);
            painter.drawPixmap(stretched.rect(), image->picture());
        }
        QCOMPARE(image->grab().toImage().convertToFormat(QImage::Format_RGB32), stretched);
    }

    // The page requested at the start of a display, by the language label.
    void versionPage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("German") << "Deutsch" << germanPage();
        QTest::newRow("English") << "Englisch" << englishPage();
        QTest::newRow("empty label") << ""
                                     << "";
        QTest::newRow("design text") << "Label8"
                                     << "";
        QTest::newRow("other case") << "englisch"
                                    << "";
        QTest::newRow("trailing blank") << "Deutsch "
                                        << "";
        // clang-format on
    }
    void versionPage()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        Form1->Label8->setText(language);
        QSignalSpy requests(Form3->WebBrowser1, &platform::WebBrowser::navigationRequested);
        bool shownAtRequest = false;
        connect(Form3->WebBrowser1, &platform::WebBrowser::navigationRequested, this,
                [&] { shownAtRequest = Form3->isVisible(); });
        QString address;
        QVERIFY(showModal(Form3, [&](QWidget*) {
            address = Form3->Edit1->text();
            Form3->Button1->click();
        }));
        if (page.isEmpty()) {
            QCOMPARE(requests.count(), 0);
            QCOMPARE(address, QStringLiteral("Edit1"));
        } else {
            QCOMPARE(requests.count(), 1);
            QCOMPARE(requests.at(0).at(0).toUrl(), QUrl(page));
            QCOMPARE(address, page);
            QVERIFY(shownAtRequest);
        }
        QCOMPARE(Form3->Edit1->text(), address);
    }

    // Every display requests its page anew, in the language of that moment.
    void pageAtEveryDisplay()
    {
        QSignalSpy requests(Form3->WebBrowser1, &platform::WebBrowser::navigationRequested);
        for (const char* language : {"Deutsch", "Deutsch", "Englisch", "", "Deutsch"}) {
            Form1->Label8->setText(QLatin1String(language));
            QVERIFY(showModal(Form3, [](QWidget*) { Form3->Button1->click(); }));
        }
        QList<QUrl> asked;
        for (const QList<QVariant>& request : requests)
            asked << request.at(0).toUrl();
        QCOMPARE(asked,
                 (QList<QUrl>{QUrl(germanPage()), QUrl(germanPage()), QUrl(englishPage()),
                              QUrl(germanPage())}));
        QCOMPARE(Form3->Edit1->text(), germanPage());
    }

    // Within one display the window may become active again (after a box
    // over it, or a visit to the main window); the page is not requested again.
    void oncePerDisplay()
    {
        Form1->Label8->setText(QStringLiteral("Englisch"));
        QSignalSpy requests(Form3->WebBrowser1, &platform::WebBrowser::navigationRequested);
        int duringDisplay = -1;
        testsupport::BoxSeen seen;
        QVERIFY(showModal(Form3, [&](QWidget* modal) {
            testsupport::answerNextBox(&seen);
            QMessageBox::information(modal, QStringLiteral("Zelvora 2.3.0.0"),
                                     QStringLiteral("Hallo"));
            Form1->activateWindow();
            const bool visited = QTest::qWaitFor(
                [] { return QApplication::activeWindow() == Form1; }, testsupport::Patience);
            modal->activateWindow();
            const bool back = QTest::qWaitFor(
                [modal] { return QApplication::activeWindow() == modal; }, testsupport::Patience);
            duringDisplay = visited && back ? requests.count() : -1;
            Form3->Button1->click();
        }));
        QVERIFY(seen.shown);
        QCOMPARE(duringDisplay, 1);
    }

    // "OK" and the close box end the display and hide the window; the next
    // display shows the same window again.
    void closeWays_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("version check, OK") << "Form3" << false;
        QTest::newRow("version check, close box") << "Form3" << true;
        QTest::newRow("About, OK") << "Form4" << false;
        QTest::newRow("About, close box") << "Form4" << true;
        // clang-format on
    }
    void closeWays()
    {
        QFETCH(QString, name);
        QFETCH(bool, closeBox);
        QDialog* w = window(name);
        for (int display = 0; display < 2; ++display) {
            bool shown = false;
            QVERIFY(showModal(w, [&](QWidget* modal) {
                shown = modal->isVisible() && modal->isModal();
                if (closeBox) {
                    modal->windowHandle()->close();
                } else {
                    auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Button1"));
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
            }));
            QVERIFY(shown);
            QVERIFY(!w->isVisible());
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(window(name), w);
        }
    }

    // The menu items of the help menu show the windows modally.
    void helpMenu_data()
    {
        // clang-format off
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::newRow("version") << "version"
                                 << "Form3";
        QTest::newRow("ueber") << "ueber"
                               << "Form4";
        // clang-format on
    }
    void helpMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QWidget* shown = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        testsupport::withNextModal([&](QWidget* modal) {
            shown = modal;
            modality = modal->windowModality();
            modal->close();
        });
        Form1->findChild<QAction*>(item)->trigger();
        QCOMPARE(shown, static_cast<QWidget*>(window(name)));
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(!window(name)->isVisible());
    }

    // Shows the window as the program does: the splash by the start-up's last
    // step (with timers that do not tick meanwhile), the others by their
    // help menu items; `whileShown` runs inside the display.
    void showAsProgramDoes(const QString& name, const std::function<void(QWidget*)>& whileShown)
    {
        testsupport::withNextModal([whileShown](QWidget* modal) {
            if (auto* splash = qobject_cast<TForm2*>(modal))
                splash->Timer1->stop();
            whileShown(modal);
            if (modal->isVisible()) {
                if (auto* splash = qobject_cast<TForm2*>(modal))
                    splash->Button1->click();
                else
                    modal->close();
            }
        });
        if (name == QLatin1String("Form2")) {
            freshFirstSplash(600000);
            showSplash();
        } else {
            const QString item = name == QLatin1String("Form3") ? "version" : "ueber";
            Form1->findChild<QAction*>(item)->trigger();
        }
    }

    void secondaryWindows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::newRow("splash") << "Form2";
        QTest::newRow("version check") << "Form3";
        QTest::newRow("About") << "Form4";
        // clang-format on
    }

    // Each secondary window is a window of the main window for the window
    // manager (transient for it), which so keeps it above the main window and
    // minimises and restores the two together.
    void transientForMainWindow_data() { secondaryWindows_data(); }
    void transientForMainWindow()
    {
        QFETCH(QString, name);
        for (int display = 0; display < 2; ++display) {
            QWindow* parent = nullptr;
            bool shown = false;
            showAsProgramDoes(name, [&](QWidget* modal) {
                shown = modal->objectName() == name && modal->isVisible();
                parent = modal->windowHandle()->transientParent();
            });
            QVERIFY(shown);
            QCOMPARE(parent, Form1->windowHandle());
        }
    }

    // Esc closes the version-check and About windows, as it does any dialog;
    // only its timers close the splash.
    void escape_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        QTest::newRow("splash") << "Form2" << false;
        QTest::newRow("version check") << "Form3" << true;
        QTest::newRow("About") << "Form4" << true;
        // clang-format on
    }
    void escape()
    {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        bool shown = false, closed = false, stayed = false;
        showAsProgramDoes(name, [&](QWidget* modal) {
            shown = modal->isVisible();
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            closed = !modal->isVisible();
            if (!closed && !closes) {
                // The key pressed again, and held down, changes nothing either.
                QTest::keyPress(modal->windowHandle(), Qt::Key_Escape);
                QTest::keyRelease(modal->windowHandle(), Qt::Key_Escape);
                QCoreApplication::processEvents();
                stayed = modal->isVisible() && QApplication::activeModalWidget() == modal;
            }
        });
        QVERIFY(shown);
        QCOMPARE(closed, closes);
        QCOMPARE(stayed, !closes);
        QVERIFY(!window(name)->isVisible());
    }

    // A modal window minimised on its own comes back as soon as the user
    // returns to the main window, so that the main window is never left
    // blocked with nothing to close.
    void minimisedComesBack_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("restore");
        QTest::newRow("About, main window activated") << "Form4" << false;
        QTest::newRow("About, main window restored") << "Form4" << true;
        QTest::newRow("version check, main window activated") << "Form3" << false;
        // clang-format on
    }
    void minimisedComesBack()
    {
        QFETCH(QString, name);
        QFETCH(bool, restore);
        bool minimised = false, back = false;
        showAsProgramDoes(name, [&](QWidget* modal) {
            // What the window manager does when the minimise box is clicked.
            modal->setWindowState(modal->windowState() | Qt::WindowMinimized);
            minimised = modal->isMinimized();
            if (restore) {
                Form1->setWindowState(Form1->windowState() | Qt::WindowMinimized);
                Form1->setWindowState(Form1->windowState() & ~Qt::WindowMinimized);
            } else {
                // The window system activates it, as when the user clicks it.
                Form1->activateWindow();
            }
            back = QTest::qWaitFor([modal] { return modal->isVisible() && !modal->isMinimized(); },
                                   testsupport::Patience);
        });
        QVERIFY(minimised);
        QVERIFY(back);
        QVERIFY(!Form1->isMinimized());
    }

    // Version check and About centred on the main window, the splash on the desktop.
    void centred_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::newRow("version check") << "Form3";
        QTest::newRow("About") << "Form4";
        QTest::newRow("splash") << "Form2";
        // clang-format on
    }
    void centred()
    {
        QFETCH(QString, name);
        std::unique_ptr<TForm2> splash;
        QDialog* w = window(name);
        QPoint centre = Form1->frameGeometry().center();
        if (name == QLatin1String("Form2")) {
            splash = std::make_unique<TForm2>();
            splash->Timer1->stop();
            w = splash.get();
            centre = w->screen()->virtualGeometry().center();
        }
        for (int display = 0; display < 2; ++display) {
            QRect frame;
            QVERIFY(showModal(w, [&](QWidget* modal) {
                frame = modal->frameGeometry();
                // Moved away by the user: the next display centres it again.
                modal->move(frame.topLeft() + QPoint(33, 17));
                modal->close();
            }));
            QVERIFY2(qAbs(frame.center().x() - centre.x()) <= 1
                         && qAbs(frame.center().y() - centre.y()) <= 1,
                     qPrintable(QStringLiteral("centre %1,%2")
                                    .arg(frame.center().x())
                                    .arg(frame.center().y())));
        }
    }

    // The timer ticks from the window's creation, every 3000 ms, while the
    // window is hidden too, and each tick clicks the hidden button.
    void splashTimer()
    {
        TForm2* splash = freshFirstSplash(3000);
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->Timer1->interval(), 3000);
        QVERIFY(!splash->Timer1->isSingleShot());
        QCOMPARE(splash->Timer1->timerType(), Qt::PreciseTimer);

        splash->Timer1->setInterval(30);
        QSignalSpy clicks(splash->Button1, &QPushButton::clicked);
        QTRY_VERIFY_WITH_TIMEOUT(clicks.count() >= 3, testsupport::Patience);
        QVERIFY(!splash->isVisible());
        QVERIFY(splash->Button1->isHidden());
    }

    // The hidden button closes the splash held in Form2, whichever instance
    // the button belongs to.
    void hiddenButtonClosesFormTwo_data()
    {
        // clang-format off
        QTest::addColumn<bool>("ownButton");
        QTest::newRow("its own button") << true;
        QTest::newRow("the other instance's button") << false;
        // clang-format on
    }
    void hiddenButtonClosesFormTwo()
    {
        QFETCH(bool, ownButton);
        TForm2* const before = Form2;
        {
            TForm2 first, second;
            first.Timer1->stop();
            second.Timer1->stop();
            Form2 = &second;
            second.show();
            QVERIFY(second.isVisible());
            (ownButton ? second : first).Button1->click();
            QVERIFY(!second.isVisible());
            QVERIFY(!first.isVisible());
        }
        Form2 = before;
    }

    // The splash closes at the first tick of either instance's timer while it
    // is shown; the first instance is never shown.
    void splashClosing_data()
    {
        // clang-format off
        QTest::addColumn<int>("firstPeriod");
        QTest::addColumn<int>("startup");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("byFirst");
        // The first instance's next tick comes before the splash's own.
        QTest::newRow("first instance's tick") << 600 << 200 << false << true;
        // Its tick fell due during a busy start-up: the splash closes at the
        // first tick delivered, once it is shown.
        QTest::newRow("tick due while busy") << 100 << 150 << true << true;
        // No tick of the first instance in reach: the splash's own, 3000 ms
        // after its creation.
        QTest::newRow("own tick") << 60000 << 0 << false << false;
        // clang-format on
    }
    // What closes the splash is checked, not how long the machine took to
    // deliver the tick: a loaded machine delivers ticks late.
    void splashClosing()
    {
        QFETCH(int, firstPeriod);
        QFETCH(int, startup);
        QFETCH(bool, busy);
        QFETCH(bool, byFirst);
        TForm2* first = freshFirstSplash(firstPeriod);
        SplashWatch watch;
        watch.follow(first);
        if (busy)
            QThread::msleep(startup);
        else
            QTest::qWait(startup);

        const qint64 beforeSplash = watch.clock.elapsed();
        showSplash();

        QCOMPARE(watch.displays.size(), 1);
        const SplashWatch::Display shown = watch.displays.first();
        QCOMPARE(shown.splash, static_cast<QObject*>(Form2));
        QVERIFY(Form2 != first);
        QVERIFY(!Form2->isVisible());
        QVERIFY(!watch.shown(first));
        QCOMPARE(shown.closedBy, byFirst ? static_cast<QObject*>(first) : Form2);
        // The first tick delivered while it is shown closes it.
        QCOMPARE(shown.ticksWhileShown, 1);
        // A timer never ticks early: its own ticks 3000 ms after its creation.
        if (!byFirst)
            QVERIFY2(shown.hidden - beforeSplash >= 3000,
                     qPrintable(QString::number(shown.hidden - beforeSplash)));
        // Both timers go on ticking.
        QVERIFY(first->Timer1->isActive());
        QVERIFY(Form2->Timer1->isActive());
    }

    // After the splash has closed, ticks close the hidden splash in Form2 and
    // leave a version-check or About window that is shown alone.
    void laterTicksChangeNothing()
    {
        TForm2* first = freshFirstSplash(100);
        SplashWatch watch;
        showSplash();
        QCOMPARE(watch.displays.size(), 1);
        TForm2* second = Form2;
        second->Timer1->setInterval(30);
        first->Timer1->setInterval(30);
        QSignalSpy ticks(second->Button1, &QPushButton::clicked);
        QSignalSpy firstTicks(first->Button1, &QPushButton::clicked);
        bool aboutStayed = false;
        QVERIFY(showModal(Form4, [&](QWidget* modal) {
            aboutStayed
                = QTest::qWaitFor([&] { return ticks.count() >= 2 && firstTicks.count() >= 2; },
                                  testsupport::Patience);
            aboutStayed = aboutStayed && modal->isVisible();
            Form4->Button1->click();
        }));
        QVERIFY(aboutStayed);
        QCOMPARE(watch.displays.size(), 1);
        QVERIFY(!second->isVisible());
        QVERIFY(!first->isVisible());
    }
};

ZELVORA_TEST_MAIN(WindowsTest)
#include "tst_windows.moc"
