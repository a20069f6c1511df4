#pragma once

#include <functional>

namespace platform {

// Whether the computer has a usable connection to the internet: a default
// route over an interface other than the loopback, for IPv4 or IPv6.
bool isConnectedToInternet();

// Replaces the check, so that a test can answer yes or no; an empty function
// restores the real one.
void setConnectionCheck(std::function<bool()> check);

} // namespace platform
