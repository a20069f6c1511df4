#include "Unit1.h"

#include "controls.h"
#include "handlers.h"
#include "imagelist.h"
#include "settingskey.h"
#include "speedbutton.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QWindow>

namespace sprache {

TForm1* Form1 = nullptr;

// What one language button stores and says.
struct TForm1::Choice {
    const char* language; // the language identifier, not the button's caption
    qint32 number;
    const char* completion;
};

TForm1::TForm1()
{
    setupUi(this);
    completeSetup();
    // The designed place is that of the frame's top-left corner.
    move(DesignedPosition);
    fitToFrame();
}

TForm1::~TForm1()
{
    platform::releaseReference(Form1, this);
}

void TForm1::completeSetup()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The controls are drawn in the style of the desktop, which is Qt's
    // default; the window has its button face.
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    client->setPalette(palette);
    // The characters are 11 pixels high, a size the description cannot give.
    QFont font = client->font();
    font.setPixelSize(11);
    client->setFont(font);
    platform::fitLabels(client);

    SpeedButton1->setGlyph(platform::glyph("flag-de", 32, 21));
    SpeedButton2->setGlyph(platform::glyph("flag-uk", 32, 21));
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
}

void TForm1::fitToFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(OuterSize.width() - frame.left() - frame.right(),
           OuterSize.height() - frame.top() - frame.bottom());
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window system tells the frame's size only once it has framed the
    // window, which moves the client area into the frame.
    if (!framed_ && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        framed_ = true;
        fitToFrame();
    }
}

void TForm1::SpeedButton1Click()
{
    choose({"Deutsch", 123,
            "Setup komplett. Sie können die Sprache jederzeit im Programm oder im Setup ändern"
            "\r\n\r\nSie können jetzt Zelvora 2 starten"});
}

void TForm1::SpeedButton2Click()
{
    choose({"Englisch", -1,
            "Setup Complete. They can change the Language in the program or Setup at any time."
            "\r\n\r\nThey can now start Zelvora 2"});
}

void TForm1::choose(const Choice& choice)
{
    {
        // One access of the settings key; the accessor is released also when
        // a write fails, and the failure goes on to the error box.
        platform::SettingsKeyAccess registry;
        registry.writeString(platform::SettingsKey::language, QString::fromLatin1(choice.language));
        registry.writeString(platform::SettingsKey::style, QStringLiteral("Standard"));
        registry.writeInteger(platform::SettingsKey::number, choice.number);
        registry.closeKey();
    }

    // The box has no owner: this window stays usable while it is shown, and a
    // second click runs its handler in full, with a box of its own.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Setup"),
                    QString::fromUtf8(choice.completion), QMessageBox::Ok);
    box.setWindowModality(Qt::NonModal); // a message box is application modal by default
    QEventLoop dismissed;
    connect(&box, &QMessageBox::finished, &dismissed, &QEventLoop::quit);
    box.show();
    dismissed.exec();

    Form1->close();
}

} // namespace sprache
