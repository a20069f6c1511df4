#include "Unit3.h"

#include "Unit1.h"
#include "application.h"
#include "controls.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace zelvora {

TForm3* Form3 = nullptr;

namespace {

const QString GermanPage = QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300d.htm");
const QString EnglishPage = QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300e.htm");

} // namespace

TForm3::TForm3()
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(platform::formFont());
    resize(514, 278);

    // The browser is larger than the client area and cut off at its edges; no
    // control follows a change of the window's size.
    WebBrowser1 = new platform::WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(0, 0, 537, 281);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(216, 224, 75, 25);
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::Application::guard([this] { Button1Click(); }); });

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(168, 80, 121, 21);
    Edit1->hide();
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        platform::showAsSecondaryWindow(this, platform::Placement::MainFormCentre);
        // The activation handler runs once per display, when the window is up
        // and its modal loop has started: a box shown over the window, or a
        // switch to another window and back, does not run it again.
        activationDue_ = true;
        QMetaObject::invokeMethod(this, &TForm3::activate, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void TForm3::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        activationDue_ = false;
    QDialog::hideEvent(event);
}

void TForm3::activate()
{
    if (!activationDue_ || !isVisible())
        return;
    activationDue_ = false;
    platform::Application::guard([this] { FormActivate(); });
}

void TForm3::FormActivate()
{
    // Each test reads the language label anew; at most one matches.
    if (Form1->Label8->text() == QLatin1String("Deutsch")) {
        Edit1->setText(GermanPage);
        WebBrowser1->Navigate(Edit1->text());
    }
    if (Form1->Label8->text() == QLatin1String("Englisch")) {
        Edit1->setText(EnglishPage);
        WebBrowser1->Navigate(Edit1->text());
    }
}

void TForm3::Button1Click()
{
    if (Form3)
        Form3->close();
}

} // namespace zelvora
