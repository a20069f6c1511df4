// The background styles: what the three style items store and show.
#include "mainwindowfixture.h"

#include "actions.h"
#include "controls.h"
#include "registry.h"
#include "settingskey.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;

// Each test function chooses a style item and then checks two results apart: the value in the
// settings file, through stored(), and the picture of Image1. The item reads its picture by a path
// relative to the working folder, so the whole class runs inside the temporary folder, with the
// settings in a subfolder of it.
class StylesTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QTemporaryDir work;
    QString startFolder;

    // Reads through a new access on each call, so the result comes from the settings folder that
    // XDG_CONFIG_HOME names at that moment. A test that redirects the variable has to put it back
    // before calling this.
    static QString stored()
    {
        return platform::SettingsKeyAccess().readString(platform::SettingsKey::style);
    }

    // A style picture of one colour at the path the item reads.
    void writePicture(const QString& relative, const QColor& colour, QSize size = {1003, 119})
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        // The folder is made again each time because init() removes Styles. A failing QVERIFY
        // returns from this helper only, not from the test function that called it.
        QVERIFY(QDir().mkpath(QFileInfo(work.filePath(relative)).path()));
        QVERIFY(image.save(work.filePath(relative), "BMP"));
    }

    QColor shownAt(int x, int y) const
    {
        // Takes the pixel from the picture the control holds, not from the screen, so the position
        // counts from the picture's own top left corner.
        return form->Image1->picture().toImage().pixelColor(x, y);
    }

    // Chooses an item of the Styles menu as a user does: a click on the
    // menu's title in the menu bar, then one on the item.
    bool chooseStyle(QAction* item)
    {
        QMenuBar* bar = form->menuBar();
        QMenu* styles = form->Styles1;
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(styles->menuAction()).center());
        // The menu needs the event loop to appear, and the item is clicked at its place in the
        // shown menu. Either wait gives up after ten seconds and makes the function return false.
        if (!QTest::qWaitFor([styles] { return styles->isVisible(); }, 10000))
            return false;
        QTest::mouseClick(styles, Qt::LeftButton, {}, styles->actionGeometry(item).center());
        return QTest::qWaitFor([styles] { return !styles->isVisible(); }, 10000);
    }

    // A box the test does not expect is answered, so that the test goes on.
    testsupport::BoxSeen unexpected;

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        startFolder = QDir::currentPath();
        // The working folder belongs to the whole process. It is left again in cleanupTestCase(),
        // before the temporary folder is destroyed.
        QVERIFY(QDir::setCurrent(work.path()));
        qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    void cleanupTestCase() { QDir::setCurrent(startFolder); }
    void init()
    {
        QVERIFY(openMainWindow());
        // Pictures that an earlier function removed, recoloured or spoiled are replaced, so each
        // function starts with white clouds and an orange sunset.
        QDir(work.filePath(QStringLiteral("Styles"))).removeRecursively();
        writePicture(QStringLiteral("Styles/Wolken/wolken.bmp"), Qt::white);
        writePicture(QStringLiteral("Styles/Untergang/untergang.bmp"), QColor(255, 128, 0));
    }
    void cleanup() { form.reset(); }

    void choices()
    {
        QVERIFY(form->Image1->isVisible());
        QVERIFY(form->Image1->picture().isNull());
        form->Wolken1->trigger();
        QCOMPARE(stored(), QStringLiteral("Wolken"));
        QVERIFY(form->Image1->isVisible());
        QCOMPARE(form->Image1->picture().size(), QSize(1003, 119));
        QCOMPARE(shownAt(10, 10), QColor(Qt::white));

        form->Standard1->trigger();
        QCOMPARE(stored(), QStringLiteral("Standard"));
        QVERIFY(!form->Image1->isVisible());
        QVERIFY(!form->Image1->picture().isNull()); // kept, hidden

        // Chosen again, the picture is read anew from disk.
        writePicture(QStringLiteral("Styles/Wolken/wolken.bmp"), Qt::blue);
        form->Wolken1->trigger();
        QVERIFY(form->Image1->isVisible());
        QCOMPARE(shownAt(10, 10), QColor(Qt::blue));

        form->Sonnenuntergang1->trigger();
        QCOMPARE(stored(), QStringLiteral("Sonnenuntergang"));
        QCOMPARE(shownAt(10, 10), QColor(255, 128, 0));
    }

    // A smaller picture sits at the top left; the band shows around it.
    void pictureSize()
    {
        writePicture(QStringLiteral("Styles/Wolken/wolken.bmp"), Qt::white, {200, 50});
        form->Wolken1->trigger();
        // The control itself is grabbed, since the held picture would not show how it is drawn.
        // Point (5, 5) lies inside the 200 by 50 picture and (500, 100) outside it; a stretched
        // picture would make both white.
        const QImage band = form->Image1->grab().toImage();
        QCOMPARE(band.pixelColor(5, 5), QColor(Qt::white));
        QVERIFY(band.pixelColor(500, 100) != QColor(Qt::white));
    }

    void missingPicture()
    {
        // Loads the orange picture first, so that there is something on screen that the failed
        // choice must leave alone.
        form->Sonnenuntergang1->trigger();
        QFile::remove(work.filePath(QStringLiteral("Styles/Wolken/wolken.bmp")));
        testsupport::BoxSeen seen;
        // Set up before the trigger, because the box is shown and answered before trigger()
        // returns.
        testsupport::answerNextBox(&seen);
        form->Wolken1->trigger();
        QVERIFY(seen.shown);
        const QString path = QDir(work.path()).filePath(QStringLiteral("Styles/Wolken/wolken.bmp"));
        QVERIFY2(
            seen.text.startsWith(QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(path)),
            qPrintable(seen.text));
        QCOMPARE(seen.caption, QStringLiteral("Zelvora 2.3.0.0"));
        // The new style is stored, the sunset picture stays.
        QCOMPARE(stored(), QStringLiteral("Wolken"));
        QCOMPARE(shownAt(10, 10), QColor(255, 128, 0));
    }

    void notABitmap()
    {
        QFile file(work.filePath(QStringLiteral("Styles/Untergang/untergang.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and opens, but lacks the BM signature, so the failure comes from
        // decoding and has another message than a missing file.
        file.write("PNG is not a bitmap");
        file.close();
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        form->Sonnenuntergang1->trigger();
        QCOMPARE(seen.text, QStringLiteral("Bitmap ist ungültig."));
        QVERIFY(form->Image1->isVisible());
        QVERIFY(form->Image1->picture().isNull());
    }

    // Without write access nothing changes on screen, whatever the item.
    void refusedWrite_data()
    {
        // clang-format off
        QTest::addColumn<QString>("item");
        QTest::newRow("Standard") << "Standard1";
        QTest::newRow("Wolken") << "Wolken1";
        QTest::newRow("Sonnenuntergang") << "Sonnenuntergang1";
        // clang-format on
    }
    void refusedWrite()
    {
        QFETCH(QString, item);
        // Stores Wolken and shows the white picture while the folder can still be written; the
        // checks at the end expect exactly this state.
        form->Wolken1->trigger();
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QFile blocker(work.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A regular file stands where the parent folder should be, so the settings folder cannot
        // be created below it.
        qputenv("XDG_CONFIG_HOME", (blocker.fileName() + QStringLiteral("/config")).toLocal8Bit());
        // The file on disk is now blue while the screen is white, so a picture loaded despite the
        // refused write would be noticed.
        writePicture(QStringLiteral("Styles/Wolken/wolken.bmp"), Qt::blue);
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        form->findChild<QAction*>(item)->trigger();
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave the variable redirected for later functions.
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Setzen der Daten für 'Style'"));
        QVERIFY(form->Image1->isVisible());
        QCOMPARE(shownAt(10, 10), QColor(Qt::white));
        QCOMPARE(stored(), QStringLiteral("Wolken"));
    }
    // Pictures as ImageMagick writes them, in Styles/ of the working folder,
    // chosen through the Styles menu; the band shows their top-left part as
    // it was drawn, larger than the band here.
    void toolWrittenPicture_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<int>("compression");
        QTest::newRow("RLE8, a palette picture")
            << QStringList{"-type", "Palette", "-compress", "RLE", "BMP3:"} << 8 << 1;
        QTest::newRow("4 bits, a palette picture of few colours")
            << QStringList{"-type", "Palette", "-colors", "16", "BMP3:"} << 4 << 0;
        QTest::newRow("24 bits, convert's default") << QStringList{"-type", "TrueColor", "BMP:"} << 24 << 0;
        // clang-format on
    }
    void toolWrittenPicture()
    {
        QFETCH(QStringList, options);
        QFETCH(int, bitCount);
        QFETCH(int, compression);
        // Bands of colour, fewer than 256 of them, that show a misplaced row
        // or column.
        QImage source(1500, 200, QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                // With 16 or 200 bands the colours fit the palette without loss. At x = 14, y = 10
                // the band is 2 + 2 = 4 and the colour (148, 44, 20). As 37 is odd, no two bands
                // share a red value.
                const int band = bitCount == 4 ? (x / 7 + y / 5) % 16 : (x / 7 + y / 5) % 200;
                source.setPixel(x, y, qRgb(band * 37 % 256, band * 11 % 256, band * 5 % 256));
            }
        const QString ppm = work.filePath(QStringLiteral("source.ppm"));
        QVERIFY(source.save(ppm, "PPM"));
        const QString clouds = work.filePath(QStringLiteral("Styles/Wolken/wolken.bmp"));
        // The last option is a format prefix, so the path joins it to form one argument, such as
        // BMP3: followed by the path.
        options.last() += clouds;
        QCOMPARE(QProcess::execute(QStringLiteral("convert"), QStringList{ppm} + options), 0);
        QFile file(clouds);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Checks that convert really wrote the intended kind of bitmap. The 34 bytes reach to the
        // end of the compression field; both fields are little-endian, so the low byte is enough
        // for these values.
        const QByteArray head = file.read(34);
        QCOMPARE(int(uchar(head.at(28))), bitCount);
        QCOMPARE(int(uchar(head.at(30))), compression);

        unexpected = {};
        // No box is expected, so this wait may still be pending when the function returns; the
        // record is therefore a member and not a local.
        testsupport::answerNextBox(&unexpected);
        QVERIFY(chooseStyle(form->Wolken1));
        QVERIFY2(!unexpected.shown, qPrintable(unexpected.text));
        QCOMPARE(stored(), QStringLiteral("Wolken"));
        QCOMPARE(form->Image1->picture().size(), QSize(1003, 119));
        // Both images are in RGB32, so whole pixel values can be compared, and the first
        // difference ends the test with its position.
        const QImage band = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(band.size(), QSize(1003, 119));
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                if (band.pixel(x, y) != source.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(band.pixel(x, y), 8, 16)
                                         .arg(source.pixel(x, y), 8, 16)));
    }
};

ZELVORA_TEST_MAIN(StylesTest)
#include "tst_styles.moc"
