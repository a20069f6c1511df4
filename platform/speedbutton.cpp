/*
 * Draws a push button by hand and routes its clicks. The constructor ties the clicked signal to
 * Click(), which picks the action or the handler. setGlyph() and setAction() only fill
 * QToolButton's own icon, text and enabled state, and paintEvent() reads them back through the
 * style option.
 */
#include "speedbutton.h"

#include "actions.h"
#include "handlers.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace platform {

SpeedButton::SpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(false);
    bindEvent(this, &QToolButton::clicked, this, &SpeedButton::Click);
}

void SpeedButton::setGlyph(const QPixmap& glyph)
{
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

void SpeedButton::setAction(QAction* action)
{
    action_ = action;
    // The caption is copied once; of later changes to the action, only its enabled state is
    // followed.
    setText(action->text());
    setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, this, &QWidget::setEnabled);
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QIcon icon = option.icon;
    const QString caption = option.text;
    // The style draws the button's face; glyph and caption follow, centred as
    // a group (the style would put them at the left edge).
    option.icon = QIcon();
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QSize glyph = icon.isNull() ? QSize(0, 0) : iconSize();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, caption);
    // The gap counts only between two visible parts, so a lone glyph or caption is centred
    // exactly.
    const int gap = glyph.width() > 0 && !caption.isEmpty() ? 4 : 0;
    const int pressed = isDown() ? 1 : 0;
    // Width 100, glyph 16, gap 4, text 40: x is 20, or 21 while pressed, and the caption starts 20
    // further right.
    int x = (width() - glyph.width() - gap - text.width()) / 2 + pressed;
    if (glyph.width() > 0) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap(x, (height() - glyph.height()) / 2 + pressed,
                           icon.pixmap(glyph, devicePixelRatio(), mode));
        x += glyph.width() + gap;
    }
    const QRect textRect(x, pressed, text.width(), height());
    style()->drawItemText(&painter, textRect,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), caption, QPalette::ButtonText);
}

void SpeedButton::Click()
{
    if (action_)
        execute(action_);
    else if (OnClick)
        OnClick();
}

} // namespace platform
