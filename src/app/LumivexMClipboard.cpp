// Cut, copy and paste on the page shown: pictures through Image1, text through the text view.
#include "app/LumivexM.h"

void TLumivex1::ConnectClipboard() {}
