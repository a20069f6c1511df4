// Prepares the compiled-in pictures during the build, so that a start loads
// them finished instead of drawing or decoding each one: renders SVG pictures
// at the sizes the programs show them, and decodes raster pictures. It uses
// the programs' own platform::renderSvg and platform::readPicture, so a
// picture comes out the same either way, and a picture that cannot be read
// fails the build.
//
// Usage: render_pictures render OUTPUT-FOLDER PICTURE.svg:WIDTHxHEIGHT...
//        render_pictures decode PICTURE OUTPUT
// An SVG PICTURE is relative to the working folder, and its rendering goes to
// OUTPUT-FOLDER with the name platform::renderedPicturePath gives it.
#include "imagelist.h"
#include "toolkiterror.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <functional>

namespace {

bool write(const QString& target, const std::function<QImage()>& picture)
{
    QImage image;
    try {
        image = picture();
    } catch (const platform::ToolkitError& error) {
        std::fprintf(stderr, "render_pictures: %s\n", qPrintable(error.message()));
        return false;
    }
    QDir().mkpath(QFileInfo(target).path());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::picturePixels(image)) < 0
        || !file.commit()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("decode"))
        return write(args[2], [&] { return platform::readPicture(args[1]).toImage(); }) ? 0 : 1;
    if (args.size() < 3 || args[0] != QLatin1String("render")) {
        std::fprintf(stderr, "usage: render_pictures render OUTPUT-FOLDER PICTURE.svg:WIDTHxHEIGHT...\n"
                             "       render_pictures decode PICTURE OUTPUT\n");
        return 2;
    }
    const QDir output(args[1]);
    for (const QString& arg : args.mid(2)) {
        const QString svg = arg.section(u':', 0, 0);
        const QStringList size = arg.section(u':', 1).split(u'x');
        const QSize pictureSize(size.value(0).toInt(), size.value(1).toInt());
        if (svg.isEmpty() || pictureSize.isEmpty()) {
            std::fprintf(stderr, "render_pictures: %s is not PICTURE.svg:WIDTHxHEIGHT\n", qPrintable(arg));
            return 2;
        }
        const QString target = output.filePath(
            platform::renderedPicturePath(svg, pictureSize).mid(QStringLiteral(":/rendered/").size()));
        if (!write(target, [&] { return platform::renderSvg(svg, pictureSize).toImage(); }))
            return 1;
    }
    return 0;
}
