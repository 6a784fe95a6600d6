// The organizer's part of the main form that the page change needs. The organizer tree and its
// files come with the organizer itself; until then there are no albums to write, and the files a
// user already has are left as they are.
#include "app/LumivexM.h"

void TLumivex1::SaveOrganizer() {
    OrganizerModified = false;
}
