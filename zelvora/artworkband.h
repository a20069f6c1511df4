#pragma once

#include "version.h"

namespace platform {
class Image;
class Label;
} // namespace platform

namespace zelvora {

// The product artwork, painted and compiled in by the build: 461 x 271 pixels.
inline constexpr const char* ArtworkPath = ":/artwork/zelvora.jpg";

// The first of the three lines on the black band under the artwork, in the
// splash and in the About window; the notice and date lines are design texts
// of the two form descriptions.
inline constexpr const char* VersionLine = "Version " ZELVORA_VERSION;

// What the form descriptions of the splash and the About window cannot say:
// the artwork, which the build paints, and the version line, which follows
// the project's version.
void completeArtworkBand(platform::Image* artwork, platform::Label* versionLine);

} // namespace zelvora
