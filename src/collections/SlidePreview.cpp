// The slide show page's preview picture and its effect and transition settings.
#include "app/LumivexM.h"

void TLumivex1::ConnectSlidePreview() {}
