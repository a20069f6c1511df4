#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;

namespace platform {
class Action;
class Bevel;
class BrowseUrlAction;
class ComboBoxEx;
class FileExitAction;
class Image;
class ImageList;
class Label;
class MenuItem;
class Shape;
class SpeedButton;
class WebBrowser;
} // namespace platform

namespace zelvora {

struct LanguageTexts;

// The main window: the button row, the region and airport pickers, the
// progress bar, the mode and clock box, and the embedded browser below them.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Components without a place on the screen.
    std::unique_ptr<platform::ImageList> ImageList1;
    platform::Action* Action1;
    platform::FileExitAction* FileExit1;
    platform::BrowseUrlAction* Homepage;
    QMenu* PopupMenu1;
    platform::MenuItem* Beenden1;
    QTimer* Timer2;

    // Main menu.
    QMenu* Programm1;
    platform::MenuItem* Beenden2;
    QMenu* Styles1;
    platform::MenuItem* Standard1;
    platform::MenuItem* Wolken1;
    platform::MenuItem* Sonnenuntergang1;
    QMenu* Hilfe1;
    platform::MenuItem* homepagemenu;
    platform::MenuItem* version;
    platform::MenuItem* ueber;

    // Controls, in creation order.
    platform::Image* Image1;
    platform::Shape* Shape1;
    platform::Label* Label2;
    platform::Label* Label1;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::SpeedButton* SpeedButton1;
    platform::SpeedButton* Modusan;
    platform::SpeedButton* SpeedButton3;
    platform::Bevel* Bevel1;
    platform::Shape* Shape2;
    platform::Label* Label6;
    platform::Label* Label5;
    platform::Bevel* Bevel2;
    platform::SpeedButton* Modusab;
    platform::Label* Label7;
    platform::SpeedButton* Modeab;
    platform::SpeedButton* Modean;
    platform::SpeedButton* SpeedButton2;
    platform::SpeedButton* SpeedButton4;
    platform::SpeedButton* SpeedButton5;
    platform::SpeedButton* SpeedButton6;
    platform::Label* Label8;
    platform::Label* Label9;
    platform::ComboBoxEx* laender;
    platform::ComboBoxEx* laenderan;
    platform::WebBrowser* WebBrowser5;
    QLineEdit* Edit5;
    QProgressBar* ProgressBar1;
    platform::ComboBoxEx* europa;
    platform::ComboBoxEx* europaan;
    platform::ComboBoxEx* deut;
    platform::ComboBoxEx* deutan;
    platform::ComboBoxEx* usa;
    platform::ComboBoxEx* usaan;
    platform::ComboBoxEx* engdeutab;
    platform::ComboBoxEx* engdeutan;
    platform::ComboBoxEx* engeuropaab;
    platform::ComboBoxEx* engeuropaan;
    platform::ComboBoxEx* leer;
    platform::ComboBoxEx* englandab;
    platform::ComboBoxEx* englandan;

    // The activation handler, run at the first activation of the window.
    std::function<void()> OnActivate;

    // Event handlers.
    void Beenden2Click();
    void Timer1Timer();
    void WebBrowser5ProgressChange(int Progress, int ProgressMax);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void Standard1Click();
    void Wolken1Click();
    void Sonnenuntergang1Click();
    void FormActivate();
    void ModusabClick();
    void ModusanClick();
    void ModeabClick();
    void ModeanClick();
    void laenderClick();
    void laenderanClick();
    void deutClick();
    void deutanClick();
    void engdeutabClick();
    void engdeutanClick();
    void europaClick();
    void europaanClick();
    void engeuropaabClick();
    void engeuropaanClick();
    void usaClick();
    void usaanClick();
    void versionClick();
    void ueberClick();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createMenus();
    void createControls();
    void bindButtons();
    void fillRegionPickers();
    void fillCatalogueLists();
    struct ModeView;
    void showMode(const ModeView& view);
    void switchLanguage(const LanguageTexts& texts);
    // The catalogue lookup of one airport picker over its own list.
    void lookUp(platform::ComboBoxEx* picker);

    bool centred_ = false;
    bool activated_ = false;
};

extern TForm1* Form1;

} // namespace zelvora
