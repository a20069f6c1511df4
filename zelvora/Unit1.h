#pragma once

#include "ui_Unit1.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QMenu;
class QTimer;

namespace platform {
class ImageList;
} // namespace platform

namespace zelvora {

struct LanguageTexts;

// The main window: the button row, the region and airport pickers, the
// progress bar, the mode and clock box, and the embedded browser below them.
// Its controls, actions, menus and menu items, named as in its form
// description Unit1.ui, are members of Ui::TForm1; the components that the
// description cannot hold follow here.
class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Components without a place on the screen.
    std::unique_ptr<platform::ImageList> ImageList1;
    QMenu* PopupMenu1;
    QTimer* Timer2;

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
    // What the form description cannot say: the window's frame and caption,
    // the standard actions' behaviour, the context menu, the flag pictures,
    // the glyphs, the pickers' items, the handlers, the stacking and the clock.
    void completeSetup();
    void completeActions();
    void bindHandlers();
    void fillRegionPickers();
    void fillCatalogueLists();
    struct ModeView;
    void showMode(const ModeView& view);
    void switchLanguage(const LanguageTexts& texts);
    // The catalogue lookup of one airport picker over its own list.
    void lookUp(const AirportPicker& picker);

    bool centred_ = false;
    bool activated_ = false;
};

extern TForm1* Form1;

} // namespace zelvora
