#pragma once

#include "version.h"

#include <QString>

class QPushButton;
class QWidget;

namespace platform {
class Image;
class Label;
class Shape;
} // namespace platform

namespace zelvora {

// The product artwork, painted and compiled in by the build: 461 x 271 pixels.
inline constexpr const char* ArtworkPath = ":/artwork/zelvora.jpg";

// The three lines on the black band under the artwork, in the splash and in
// the About window.
inline constexpr const char* VersionLine = "Version " ZELVORA_VERSION;
inline constexpr const char* MakerNotice = "Copyright \u00a9 2001\u20132005 by Brumvik";
inline constexpr const char* DateLine = "Stand: 2005-29-09 ";

// The parts that the splash and the About window share, each named and placed
// as the window lays it out.
platform::Image* artworkImage(QWidget* form, int left, int top, int width, int height);
platform::Shape* blackBand(QWidget* form, int left, int top, int width, int height);
// A line of white text on black whose width follows the text.
platform::Label* bandLine(QWidget* form, const char* name, int left, int top, int height,
                          const char* text, bool bold, int points);
QPushButton* okButton(QWidget* form, int left, int top);

} // namespace zelvora
