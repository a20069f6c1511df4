#pragma once

#include "ui_Unit1.h"

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QSize>

namespace sprache {

// The setup tool's one window: a German and an English button under the two
// prompts. A click stores the language for the viewer's next start, says so
// in a box and ends the tool. Its components, named as in its form
// description Unit1.ui, are members of Ui::TForm1.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT
public:
    // The window's size and place on the screen, its frame included.
    static constexpr QPoint DesignedPosition{248, 114};
    static constexpr QSize OuterSize{287, 283};

    TForm1();
    ~TForm1() override;

    // Event handlers.
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    struct Choice;
    // What the form description cannot say: the window's frame and face, the
    // glyphs and the handlers.
    void completeSetup();
    void choose(const Choice& choice);
    // Sizes the client area so that, with the frame the window system draws
    // around it, the window has its designed outer size.
    void fitToFrame();

    bool framed_ = false;
};

extern TForm1* Form1;

} // namespace sprache
