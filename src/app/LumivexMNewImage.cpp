// A new picture from a gradient background, and resizing the picture or the selected area.
#include "app/LumivexM.h"

void TLumivex1::ConnectNewImageAndResize() {}
