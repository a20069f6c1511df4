#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QSize>

namespace platform {
class Label;
class SpeedButton;
} // namespace platform

namespace sprache {

// The setup tool's one window: a German and an English button under the two
// prompts. A click stores the language for the viewer's next start, says so
// in a box and ends the tool.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The window's size and place on the screen, its frame included.
    static constexpr QPoint DesignedPosition{248, 114};
    static constexpr QSize OuterSize{287, 283};

    TForm1();
    ~TForm1() override;

    // Controls, in creation order.
    platform::SpeedButton* SpeedButton1;
    platform::Label* Label1;
    platform::Label* Label2;
    platform::SpeedButton* SpeedButton2;

    // Event handlers.
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    struct Choice;
    void choose(const Choice& choice);
    // Sizes the client area so that, with the frame the window system draws
    // around it, the window has its designed outer size.
    void fitToFrame();

    bool framed_ = false;
};

extern TForm1* Form1;

} // namespace sprache
