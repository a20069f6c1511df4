// The compiled-in pictures: the flags and glyphs that the build renders are
// the pictures the programs' own SVG rendering draws, other sizes are drawn
// at run time, a compiled-in picture is decoded once and then shared, and a
// picture control given a file fails at once if it is none.
#include "controls.h"
#include "imagelist.h"
#include "toolkiterror.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// The SVG of a compiled-in picture, copied out of the resources: rendering the
// copy always draws it.
QString copyOutside(const QTemporaryDir& dir, const QString& resource)
{
    const QString copy = dir.filePath(QString(resource).replace(u'/', u'_').remove(u':'));
    QFile::remove(copy);
    return QFile::copy(resource, copy) ? copy : QString();
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Every picture the build rendered, pixel for pixel as drawn at run time.
    void renderedAsDrawn()
    {
        const QRegularExpression name(QStringLiteral("^:/rendered/(.+)-(\\d+)x(\\d+)\\.argb32$"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int rendered = 0;
        QDirIterator it(QStringLiteral(":/rendered"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QRegularExpressionMatch m = name.match(path);
            QVERIFY2(m.hasMatch(), qPrintable(path));
            const QString svg = QStringLiteral(":/%1.svg").arg(m.captured(1));
            const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
            QCOMPARE(renderedPicturePath(svg, size), path);
            const QString outside = copyOutside(dir, svg);
            QVERIFY2(!outside.isEmpty(), qPrintable(svg));
            const QPixmap loaded = renderSvg(svg, size);
            QCOMPARE(loaded.size(), size);
            QVERIFY(loaded.hasAlphaChannel());
            QCOMPARE(loaded.toImage(), renderSvg(outside, size).toImage());
            ++rendered;
        }
        // The fifteen flag files, the five glyphs and the icon at its eight sizes.
        QCOMPARE(rendered, 28);
    }

    // The sizes the windows show are among them.
    void windowSizesRendered_data()
    {
        // clang-format off
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QSize>("size");
        QTest::newRow("flag") << ":/flags/08.svg" << QSize(16, 16);
        QTest::newRow("English button") << ":/glyphs/flag-uk.svg" << QSize(32, 21);
        QTest::newRow("German button") << ":/glyphs/flag-de.svg" << QSize(32, 21);
        QTest::newRow("home page button") << ":/glyphs/globe-plug.svg" << QSize(32, 32);
        QTest::newRow("exit button") << ":/glyphs/power.svg" << QSize(32, 33);
        QTest::newRow("print button") << ":/glyphs/printer.svg" << QSize(32, 32);
        QTest::newRow("smallest icon") << ":/icons/zelvora.svg" << QSize(16, 16);
        QTest::newRow("largest icon") << ":/icons/zelvora.svg" << QSize(256, 256);
        // clang-format on
    }
    void windowSizesRendered()
    {
        QFETCH(QString, svg);
        QFETCH(QSize, size);
        QVERIFY(QFile::exists(renderedPicturePath(svg, size)));
    }

    // A size the build did not render is drawn.
    void otherSizeDrawn()
    {
        const QSize size(48, 30);
        QVERIFY(!QFile::exists(renderedPicturePath(QStringLiteral(":/glyphs/flag-uk.svg"), size)));
        const QPixmap drawn = renderSvg(QStringLiteral(":/glyphs/flag-uk.svg"), size);
        QCOMPARE(drawn.size(), size);
        QVERIFY(!drawn.toImage().allGray());
    }

    void unreadableSvg()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg");
        file.close();
        try {
            renderSvg(path, QSize(16, 16));
            QFAIL("no error");
        } catch (const BitmapError& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Bild %1 kann nicht gelesen werden").arg(path));
        }
    }

    // A compiled-in picture is decoded once: a second read shares the first
    // one's pixels. A file on disk is read anew each time, since it may change.
    void compiledInDecodedOnce()
    {
        const QString artwork = QStringLiteral(":/artwork/zelvora.jpg");
        const QPixmap first = readPicture(artwork);
        const QPixmap second = readPicture(artwork);
        QCOMPARE(first.size(), QSize(461, 271));
        QCOMPARE(second.cacheKey(), first.cacheKey());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        const QPixmap red = readPicture(path);
        image.fill(Qt::blue);
        QVERIFY(image.save(path));
        const QPixmap blue = readPicture(path);
        QVERIFY(red.cacheKey() != blue.cacheKey());
        QCOMPARE(blue.toImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // A picture control given a file checks it there and then, and shows what
    // the file holds, painted as readPicture decodes it.
    void pictureFileOfAControl()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 200));
        QVERIFY(image.save(path, "JPEG"));

        Image control(nullptr);
        control.resize(40, 30);
        control.setPictureFile(path);
        QCOMPARE(control.grab().toImage().convertToFormat(QImage::Format_RGB32),
                 readPicture(path).toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(control.picture().size(), QSize(40, 30));

        const QString notAPicture = dir.filePath(QStringLiteral("text.jpg"));
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture in here");
        text.close();
        // A file that holds no picture, and a compiled-in picture that is not there.
        for (const QString& path : {notAPicture, QStringLiteral(":/artwork/none.jpg")}) {
            try {
                control.setPictureFile(path);
                QFAIL("no error");
            } catch (const BitmapError& error) {
                QCOMPARE(error.message(),
                         QStringLiteral("Bild %1 kann nicht gelesen werden").arg(path));
            }
        }
        // The picture shown before stays.
        QCOMPARE(control.picture().size(), QSize(40, 30));
    }
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
