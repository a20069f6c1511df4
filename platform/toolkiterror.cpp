/*
 * Keeps a UTF-8 copy of the message for what() to point into.
 */
#include "toolkiterror.h"

namespace platform {

ToolkitError::ToolkitError(QString message)
    : message_(std::move(message)),
      utf8_(message_.toUtf8())
{}

} // namespace platform
