#include "artworkband.h"

#include "controls.h"
#include "imagelist.h"

namespace zelvora {

void completeArtworkBand(platform::Image* artwork, platform::Label* versionLine)
{
    // Decoded once per window, as each window holds its own copy of the picture.
    artwork->setPicture(platform::readPicture(QString::fromLatin1(ArtworkPath)));
    versionLine->setCaption(QString::fromUtf8(VersionLine));
}

} // namespace zelvora
