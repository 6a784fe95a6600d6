// Printing the picture and setting the printer up.
#include "app/LumivexM.h"

void TLumivex1::ConnectPrinting() {}
