// Acquiring pictures from a scanner.
#include "app/LumivexM.h"

void TLumivex1::ConnectScanning() {}
