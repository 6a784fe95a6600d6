// Saving under a new name and the save button.
#include "app/LumivexM.h"

void TLumivex1::ConnectSaveAndFileCommands() {}
