// The options and colours dialog, the quick folder list and quick tips.
#include "app/LumivexM.h"

void TLumivex1::ConnectOptions() {}
