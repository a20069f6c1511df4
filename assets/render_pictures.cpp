// Renders the project's SVG pictures at the sizes the programs show them, so
// that the programs load finished pictures instead of drawing each one at
// every start. Run by the build; it renders with the programs' own
// platform::renderSvg, so a picture looks the same either way, and an SVG file
// that cannot be read fails the build.
//
// Usage: render_pictures OUTPUT-FOLDER PICTURE.svg:WIDTHxHEIGHT...
// PICTURE is relative to the working folder; OUTPUT-FOLDER/PICTURE-WxH.argb32
// receives the pixels (platform::renderedPicturePath says how they are laid out).
#include "imagelist.h"
#include "toolkiterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: render_pictures OUTPUT-FOLDER PICTURE.svg:WIDTHxHEIGHT...\n");
        return 2;
    }
    const QDir output(args.first());
    for (const QString& arg : args.mid(1)) {
        const QString svg = arg.section(u':', 0, 0);
        const QStringList size = arg.section(u':', 1).split(u'x');
        const QSize pictureSize(size.value(0).toInt(), size.value(1).toInt());
        if (svg.isEmpty() || pictureSize.isEmpty()) {
            std::fprintf(stderr, "render_pictures: %s is not PICTURE.svg:WIDTHxHEIGHT\n",
                         qPrintable(arg));
            return 2;
        }
        QImage image;
        try {
            image = platform::renderSvg(svg, pictureSize).toImage();
        } catch (const platform::ToolkitError& error) {
            std::fprintf(stderr, "render_pictures: %s\n", qPrintable(error.message()));
            return 1;
        }
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        // The rendered file's name is the one the programs look for: the
        // picture's resource path with the rendering's mark.
        const QString target = output.filePath(platform::renderedPicturePath(svg, pictureSize)
                                                   .mid(QStringLiteral(":/rendered/").size()));
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
                != image.sizeInBytes()) {
            std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
