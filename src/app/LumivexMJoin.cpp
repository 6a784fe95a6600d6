// Joining video clips into one.
#include "app/LumivexM.h"

void TLumivex1::ConnectClipJoining() {}
