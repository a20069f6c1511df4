#include "artworkband.h"

#include "controls.h"
#include "imagelist.h"

#include <QPushButton>

namespace zelvora {

platform::Image* artworkImage(QWidget* form, int left, int top, int width, int height)
{
    auto* image = new platform::Image(form);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(left, top, width, height);
    // Decoded at the first window's creation; the others share that picture.
    image->setPicture(platform::readPicture(QString::fromLatin1(ArtworkPath)));
    image->setStretch(true);
    return image;
}

platform::Shape* blackBand(QWidget* form, int left, int top, int width, int height)
{
    auto* band = new platform::Shape(form, Qt::black);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setGeometry(left, top, width, height);
    return band;
}

platform::Label* bandLine(QWidget* form, const char* name, int left, int top, int height,
                          const char* text, bool bold, int points)
{
    auto* label = new platform::Label(form);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, 1, height);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setBackground(Qt::black);
    label->setCaption(QString::fromUtf8(text));
    label->setFontPointSize(points);
    return label;
}

QPushButton* okButton(QWidget* form, int left, int top)
{
    auto* button = new QPushButton(QStringLiteral("OK"), form);
    button->setObjectName(QStringLiteral("Button1"));
    button->setGeometry(left, top, 75, 25);
    return button;
}

} // namespace zelvora
