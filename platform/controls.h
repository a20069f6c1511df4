#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

namespace platform {

// The windows' form descriptions give their font the designed face "MS Sans
// Serif"; this names the faces of the same widths that stand in where that
// face is missing, as its substitutes for the whole program. Called once,
// before the first window, so that no window's font has to be set again once
// its controls exist.
void addStandInFaces();

// A text whose width follows its caption; its left edge stays where it is.
class Label : public QLabel {
    Q_OBJECT
    // The character height in pixels; the face and the rest follow the window's font.
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& caption);
    QString caption() const { return text(); }
    // The width follows a change of the font size too.
    void setFontPointSize(int points);
    int fontPixelSize() const { return font().pixelSize(); }
    void setFontPixelSize(int pixels);
};

// A filled rectangle with a one-pixel border of the same colour: its
// palette's window colour.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A lowered box frame; it draws only its border.
class Bevel : public QFrame {
    Q_OBJECT
public:
    explicit Bevel(QWidget* parent);
};

// A picture drawn at its own size from the top-left corner and cut off at the
// control's edges, or stretched to fill the control.
class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
public:
    explicit Image(QWidget* parent);
    void setPicture(const QPixmap& picture);
    // The picture of a file (see readPicture), checked here and decoded when
    // it is first painted or asked for: a window that is created hidden does
    // not pay for a picture it does not show yet.
    void setPictureFile(const QString& path);
    const QPixmap& picture() const;
    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    mutable QPixmap picture_;
    mutable QString pictureFile_;
    bool stretch_ = false;
};

// Fits the width of every label of `form` to its caption, as a label does
// whenever its caption or font changes; call once the form's font is set.
void fitLabels(QWidget* form);

// Drawn controls (labels, shapes, frames, pictures, speed buttons) lie below the
// controls that have a window of their own (pickers, browser, edit fields,
// progress bars); within each kind a control created later lies on top.
// Restacks the children of `form` in that order; call once after creating them.
void stackWindowedControls(QWidget* form);

} // namespace platform
