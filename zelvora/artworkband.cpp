#include "artworkband.h"

#include "controls.h"
#include "imagelist.h"

namespace zelvora {

void completeArtworkBand(platform::Image* artwork, platform::Label* versionLine)
{
    // Decoded when the first window that shows it is painted; the others share
    // that picture.
    artwork->setPictureFile(QString::fromLatin1(ArtworkPath));
    versionLine->setCaption(QString::fromUtf8(VersionLine));
}

} // namespace zelvora
