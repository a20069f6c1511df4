#pragma once

namespace sprache {

inline constexpr const char* ApplicationTitle = "Zelvora Setup";

// Creates the tool's window into its reference, owned by the application
// object; being the first, it is the main window.
void createForms();

} // namespace sprache
