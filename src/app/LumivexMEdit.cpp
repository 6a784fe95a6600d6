// The Image menu's edit, effect and filter commands.
#include "app/LumivexM.h"

void TLumivex1::ConnectEditCommands() {}
