#include "platform/win/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

void LoadFontConfiguration() {
    // The configuration is kept by fontconfig for the process; Qt's font database takes it from
    // there.
    FcInit();
}
