#include "Unit1.h"

#include "controls.h"
#include "imagelist.h"
#include "settingskey.h"
#include "speedbutton.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QWindow>

namespace sprache {

TForm1* Form1 = nullptr;

using platform::place;

// What one language button stores and says.
struct TForm1::Choice {
    const char* language;   // the language identifier, not the button's caption
    qint32 number;
    const char* completion;
};

TForm1::TForm1()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Setup Zelvora 2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    QFont font = platform::formFont();
    font.setPixelSize(11);
    client->setFont(font);
    setCentralWidget(client);

    auto button = [client](const char* name, int top, const char* caption, const char* flag) {
        auto* b = place(new platform::SpeedButton(client), name, 64, top, 145, 57);
        b->setText(QString::fromUtf8(caption));
        b->setGlyph(platform::glyph(flag, 32, 21));
        return b;
    };
    auto prompt = [client](const char* name, int top, int width, const char* caption) {
        auto* l = place(new platform::Label(client), name, 24, top, width, 24);
        QFont f = l->font();
        f.setPixelSize(18);
        l->setFont(f);
        l->setCaption(QString::fromUtf8(caption));
        return l;
    };

    SpeedButton1 = button("SpeedButton1", 104, "Deutsch", "flag-de");
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    Label1 = prompt("Label1", 16, 243, "Please select your Language");
    Label2 = prompt("Label2", 56, 246, "Bitte wählen Sie ihre Sprache");
    SpeedButton2 = button("SpeedButton2", 176, "English", "flag-uk");
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    // The controls are drawn in the style of the desktop, which is Qt's default.

    // The designed place is that of the frame's top-left corner.
    move(DesignedPosition);
    fitToFrame();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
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
    box.setWindowModality(Qt::NonModal);   // a message box is application modal by default
    QEventLoop dismissed;
    connect(&box, &QMessageBox::finished, &dismissed, &QEventLoop::quit);
    box.show();
    dismissed.exec();

    Form1->close();
}

} // namespace sprache
