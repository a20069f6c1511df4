#pragma once

#include "application.h"

#include <QObject>
#include <QWidget>

namespace platform {

// Binds a Qt signal to an event handler of `receiver`: each emission runs the
// handler through Application::guard, so that an error it raises is shown in
// the error box and the program goes on. The handler takes the signal's first
// arguments, or none.
template <class Sender, class Signal, class Receiver, class Form, class... Args>
QMetaObject::Connection bindEvent(Sender* sender, Signal signal, Receiver* receiver,
                                  void (Form::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        Application::guard([&] { (receiver->*handler)(args...); });
    });
}

// The "OK" handler of a secondary window: closes the window that its
// application-wide reference holds at that moment, if any.
inline void closeHeld(QWidget* held)
{
    if (held)
        held->close();
}

// A window's destructor: the application-wide reference no longer holds it.
template <class Form>
void releaseReference(Form*& reference, const Form* form)
{
    if (reference == form)
        reference = nullptr;
}

} // namespace platform
