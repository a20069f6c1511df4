// The background styles: what the three style items store and show.
#include "mainwindowfixture.h"

#include "actions.h"
#include "controls.h"
#include "registry.h"
#include "settingskey.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvora;

class StylesTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QTemporaryDir work;
    QString startFolder;

    static QString stored()
    {
        return platform::SettingsKeyAccess().ReadString(platform::SettingsKey::style);
    }

    // A style picture of one colour at the path the item reads.
    void writePicture(const QString& relative, const QColor& colour, QSize size = {1003, 119})
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        QVERIFY(QDir().mkpath(QFileInfo(work.filePath(relative)).path()));
        QVERIFY(image.save(work.filePath(relative), "BMP"));
    }

    QColor shownAt(int x, int y) const { return form->Image1->picture().toImage().pixelColor(x, y); }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    }
    void cleanupTestCase() { QDir::setCurrent(startFolder); }
    void init()
    {
        QVERIFY(openMainWindow());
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
        QVERIFY(!form->Image1->picture().isNull());  // kept, hidden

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
        const QImage band = form->Image1->grab().toImage();
        QCOMPARE(band.pixelColor(5, 5), QColor(Qt::white));
        QVERIFY(band.pixelColor(500, 100) != QColor(Qt::white));
    }

    void missingPicture()
    {
        form->Sonnenuntergang1->trigger();
        QFile::remove(work.filePath(QStringLiteral("Styles/Wolken/wolken.bmp")));
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        form->Wolken1->trigger();
        QVERIFY(seen.shown);
        const QString path = QDir(work.path()).filePath(QStringLiteral("Styles/Wolken/wolken.bmp"));
        QVERIFY2(seen.text.startsWith(QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(path)),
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
        QTest::addColumn<QString>("item");
        QTest::newRow("Standard") << "Standard1";
        QTest::newRow("Wolken") << "Wolken1";
        QTest::newRow("Sonnenuntergang") << "Sonnenuntergang1";
    }
    void refusedWrite()
    {
        QFETCH(QString, item);
        form->Wolken1->trigger();
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QFile blocker(work.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", (blocker.fileName() + QStringLiteral("/config")).toLocal8Bit());
        writePicture(QStringLiteral("Styles/Wolken/wolken.bmp"), Qt::blue);
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        form->findChild<QAction*>(item)->trigger();
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Setzen der Daten für 'Style'"));
        QVERIFY(form->Image1->isVisible());
        QCOMPARE(shownAt(10, 10), QColor(Qt::white));
        QCOMPARE(stored(), QStringLiteral("Wolken"));
    }
};

ZELVORA_TEST_MAIN(StylesTest)
#include "tst_styles.moc"
