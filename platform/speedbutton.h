#pragma once

#include <QAction>
#include <QToolButton>

#include <functional>

namespace platform {

// A button drawn with its glyph to the left of its caption, the two centred
// together on the button. It takes no
// keyboard focus. A click runs its action, where one is bound, else its
// OnClick handler; Click() from code does the same, also while the button
// is hidden, and lets a handler's error reach the caller.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent);

    void setGlyph(const QPixmap& glyph);
    // Binds the button to an action: it takes the action's caption and
    // enabled state, and a click executes the action.
    void setAction(QAction* action);
    QAction* action() const { return action_; }

    std::function<void()> OnClick;
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* action_ = nullptr;
};

} // namespace platform
