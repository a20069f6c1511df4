// The start-up activation of the main window: when it first becomes active it
// applies the stored language and style, checks the internet connection and
// shows the splash.
#include "Unit1.h"
#include "Unit2.h"

#include "actions.h"
#include "application.h"
#include "connection.h"
#include "controls.h"
#include "settingskey.h"
#include "speedbutton.h"
#include "startup.h"

#include <QEvent>
#include <QMessageBox>

namespace zelvora {

namespace {

const QString OfflineMessage = QStringLiteral(
    "Es besteht zurzeit keine Verbindung zum Internet. Zelvora 2 ist nur bei einer\r\n"
    "Internetverbindung voll funktionsfähig !\r\n\r\n"
    "Internet-Connection not available!");

} // namespace

bool TForm1::event(QEvent* event)
{
    // Only the first activation of the run counts; returning from a modal
    // window or from another program does not run the handler again.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        if (OnActivate)
            QMetaObject::invokeMethod(
                this, [this] { platform::Application::guard(OnActivate); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TForm1::FormActivate()
{
    {
        platform::SettingsKeyAccess reg;
        const QString language = reg.readString(platform::SettingsKey::language);
        const QString style = reg.readString(platform::SettingsKey::style);
        Label8->setCaption(language);
        Label9->setCaption(style);
        reg.closeKey();
    }

    // Each test reads the label anew; the switch to English leaves "Englisch"
    // there, so at most one switch runs.
    if (Label8->text() == QLatin1String("Englisch"))
        SpeedButton1->Click();
    if (Label8->text() == QLatin1String("Deutsch"))
        SpeedButton2->Click();

    if (Label9->text() == QLatin1String("Wolken"))
        platform::Click(Wolken1);
    if (Label9->text() == QLatin1String("Sonnenuntergang"))
        platform::Click(Sonnenuntergang1);
    if (Label9->text() == QLatin1String("Standard"))
        platform::Click(Standard1);

    if (platform::isConnectedToInternet()) {
        setWindowTitle(QString::fromLatin1(ApplicationTitle));
    } else {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Informationen"), OfflineMessage,
                        QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        // Wide enough that the first line of the message is not wrapped.
        box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 34em; }"));
        platform::showAsSecondaryWindow(&box, platform::Placement::ScreenCentre);
        box.exec();
    }

    showSplash();
}

} // namespace zelvora
