#pragma once

#include "Unit1.h"
#include "testsupport.h"

#include <QTest>

#include <memory>

// A main window of its own for each test function, shown on the screen. Its
// start-up activation does not run: these tests start from the designed state.
class MainWindowFixture {
protected:
    std::unique_ptr<zelvora::TForm1> form;

    bool openMainWindow()
    {
        form = std::make_unique<zelvora::TForm1>();
        form->OnActivate = {};
        form->show();
        return QTest::qWaitForWindowExposed(form.get(), testsupport::Patience);
    }

    // Makes the main window the active window, as a click on it does. The
    // offscreen platform activates the window of a picker's open list late,
    // after the list has closed; that activation is let through first.
    bool activateMainWindow()
    {
        QCoreApplication::processEvents();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    // The control the user sees and clicks at a point of the client area; a
    // picker's edit part counts as the picker.
    QString topmostAt(int x, int y) const
    {
        QWidget* client = form->centralWidget();
        QWidget* w = client->childAt(x, y);
        while (w && w->parentWidget() != client)
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
};
