#pragma once

class QWidget;

namespace platform {

// Where a window goes each time it is shown: its frame, title bar and borders
// included, centred on the desktop, on the screen, or on the main window.
//
// Before a window is first mapped the window manager has not yet told how
// large its frame is; it is then placed by the frame of a window that has one
// (the main window, say), and placed again as soon as its own frame is known,
// so that it is centred from its first display on.
enum class Placement { DesktopCentre, ScreenCentre, MainFormCentre };

// Centres `window` on the desktop now, frame included; call it when the
// window is shown.
void centreOnDesktop(QWidget* window);

// What the Esc key does in a secondary window: close it, as in any dialog, or
// nothing, for a window that only its own code closes.
enum class EscapeKey { Closes, Ignored };

// Makes `window` a secondary window of the program. Each time it is shown it
// becomes transient for the application's main window, so that the window
// manager keeps it above the main window and minimises and restores the two
// together, and it is placed by `placement`. Should it be minimised on its own
// all the same while it blocks the main window, it comes back as soon as the
// main window is restored or activated: the user is never left with a blocked
// main window and nothing to close. Call it before the window is shown, or from
// its show event; calling it again changes nothing.
void showAsSecondaryWindow(QWidget* window, Placement placement,
                           EscapeKey escape = EscapeKey::Closes);

} // namespace platform
