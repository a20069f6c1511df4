#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// The one exception type of the toolkit layer. Handlers let it escape; the
// application's default handler shows its message in the error box and the
// program goes on with the next event.
class ToolkitError : public std::exception {
public:
    explicit ToolkitError(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // The name shown by the start-up error box ("Anwendungsfehler").
    virtual QString className() const { return QStringLiteral("ToolkitError"); }

private:
    QString message_;
    QByteArray utf8_;
};

// Settings store failures (reading or writing a value of the settings key).
class RegistryError : public ToolkitError {
public:
    using ToolkitError::ToolkitError;
    QString className() const override { return QStringLiteral("RegistryError"); }
};

// Picture files that cannot be opened or are not readable bitmaps.
class BitmapError : public ToolkitError {
public:
    using ToolkitError::ToolkitError;
    QString className() const override { return QStringLiteral("BitmapError"); }
};

// Refused calls of the embedded browser control (navigate, print).
class BrowserError : public ToolkitError {
public:
    using ToolkitError::ToolkitError;
    QString className() const override { return QStringLiteral("BrowserError"); }
};

} // namespace platform
