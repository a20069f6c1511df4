/*
 * Delays the making of two standard pictures until something needs them. Style::standardIcon()
 * wraps a request for either extension button picture in an OnFirstUse engine and passes other
 * requests to QProxyStyle. The engine's drawing and size calls go through icon(), which asks the
 * base style once and keeps the answer.
 */
#include "style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>

#include <memory>

namespace platform {

namespace {

// A standard picture of a style, asked of the style the first time the
// picture is drawn, measured or listed. Copies share what was made.
class OnFirstUse : public QIconEngine {
public:
    OnFirstUse(const QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : made_(std::make_shared<Made>(Made{style, which, direction, {}, false}))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Whether the picture is null is known only once it is made, so this call makes it too.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("platform::OnFirstUse"); }
    // The copy shares made_, so a picture made through one copy serves the others.
    QIconEngine* clone() const override { return new OnFirstUse(*this); }

private:
    struct Made {
        // Turns null when the style is destroyed first; a picture not made by then stays a null
        // icon.
        QPointer<const QStyle> style;
        QStyle::StandardPixmap which;
        Qt::LayoutDirection direction;
        QIcon icon;
        bool done;
    };

    const QIcon& icon() const
    {
        if (!made_->done && made_->style) {
            // The direction the style would have drawn it for when asked.
            QStyleOption option;
            option.direction = made_->direction;
            made_->icon = made_->style->standardIcon(made_->which, &option);
            // Set even when the style returned a null icon, so the style is not asked again.
            made_->done = true;
        }
        return made_->icon;
    }

    std::shared_ptr<Made> made_;
};

} // namespace

Style::Style() = default;

QIcon Style::standardIcon(StandardPixmap which, const QStyleOption* option,
                          const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton
        || which == SP_ToolBarVerticalExtensionButton) {
        // The direction the style itself would take the picture's from.
        const Qt::LayoutDirection direction
            = option ? option->direction : QGuiApplication::layoutDirection();
        // The base style is asked later, not this one, which would answer with another OnFirstUse
        // and never reach a picture. The QIcon owns the engine.
        return QIcon(new OnFirstUse(baseStyle(), which, direction));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace platform
