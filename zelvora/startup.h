#pragma once

#include "version.h"

namespace zelvora {

inline constexpr const char* ApplicationTitle = "Zelvora " ZELVORA_VERSION;

// Creates the viewer's four windows into their references, owned by the
// application object: the main window, the splash, the version-check window
// and the About window, in this order.
void createForms();

} // namespace zelvora
