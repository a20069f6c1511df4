#include "speedbutton.h"

#include "actions.h"
#include "application.h"

namespace platform {

SpeedButton::SpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, this, [this] { Application::guard([this] { Click(); }); });
}

void SpeedButton::setGlyph(const QPixmap& glyph)
{
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

void SpeedButton::setAction(Action* action)
{
    action_ = action;
    setText(action->text());
    setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, this, &QWidget::setEnabled);
}

void SpeedButton::Click()
{
    if (action_)
        action_->Execute();
    else if (OnClick)
        OnClick();
}

} // namespace platform
