// Finding files by type or pattern.
#include "app/LumivexM.h"

void TLumivex1::ConnectFind() {}
