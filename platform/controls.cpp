/*
 * Implements the simple drawn controls of a form and the helpers that arrange them once they
 * exist. A label measures itself again whenever its own setters change caption or font, and
 * fitLabels repeats that for a whole form. An image holds either a decoded picture or the path of
 * one still to be decoded, and painting goes through picture(), which turns the second into the
 * first.
 */
#include "controls.h"

#include "comboboxex.h"
#include "imagelist.h"

#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

namespace platform {

void addStandInFaces()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    // Measured after setText, since the hint depends on the new text; an empty caption still gets
    // a width of 1.
    resize(qMax(sizeHint().width(), 1), height());
}

void Label::setFontPointSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    setCaption(text());
}

void Label::setFontPixelSize(int pixels)
{
    // Only the size is the label's own, so the face follows the window's font.
    QFont f;
    f.setPixelSize(pixels);
    setFont(f);
    setCaption(text());
}

Shape::Shape(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

Bevel::Bevel(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

Image::Image(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Image::setPicture(const QPixmap& picture)
{
    // A path left pending here would make picture() replace the new picture with the file's.
    pictureFile_.clear();
    picture_ = picture;
    update();
}

void Image::setPictureFile(const QString& path)
{
    // Checked before either member changes, so an exception from here leaves the previous picture
    // in place.
    checkPicture(path);
    picture_ = QPixmap();
    pictureFile_ = path;
    update();
}

const QPixmap& Image::picture() const
{
    if (!pictureFile_.isEmpty()) {
        picture_ = readPicture(pictureFile_);
        // Cleared only after decoding, so if readPicture throws, the path stays and the next call
        // tries again.
        pictureFile_.clear();
    }
    return picture_;
}

void Image::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    const QPixmap& shown = picture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawPixmap(rect(), shown);
    else
        painter.drawPixmap(0, 0, shown);
}

void fitLabels(QWidget* form)
{
    for (Label* label : form->findChildren<Label*>())
        label->setCaption(label->text());
}

// The browser control lives in a library of its own, which this layer does not
// link; it is recognised by its class name.
static bool hasWindowOfItsOwn(const QObject* child)
{
    return qobject_cast<const QComboBox*>(child) || child->inherits("platform::WebBrowser")
        || qobject_cast<const QLineEdit*>(child) || qobject_cast<const QProgressBar*>(child);
}

void stackWindowedControls(QWidget* form)
{
    // raise() moves a child to the end of the form's own list, so the loop walks a copy. Raising
    // in the old order keeps later controls on top: label, edit A, shape, edit B becomes label,
    // shape, edit A, edit B.
    const QObjectList children = form->children();
    for (QObject* child : children) {
        if (hasWindowOfItsOwn(child))
            static_cast<QWidget*>(child)->raise();
    }
}

} // namespace platform
