#pragma once

#include <QProxyStyle>

namespace platform {

// The programs' style: the desktop's own, except that the pictures of the
// extension buttons of menu and tool bars are made when first drawn. Every
// menu bar creates such a button, hidden until the bar runs out of room, and
// making its picture up front reads an image file through every image format
// plugin the toolkit has, a cost paid by each window with a menu bar.
class Style : public QProxyStyle {
    Q_OBJECT
public:
    Style();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
};

} // namespace platform
