// The organizer's reports and its backup and restore, reached from the Organize menu.
#include "app/LumivexM.h"

void TLumivex1::ConnectOrganizerReports() {}
