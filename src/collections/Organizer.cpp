// The organizer on the main window's Organize page: photo albums and video and music play lists.
#include "app/LumivexM.h"

void TLumivex1::ConnectOrganizer() {}

void TLumivex1::LoadOrganizer() {}

void TLumivex1::SaveOrganizer() {
    OrganizerModified = false;
}

void TLumivex1::AddFiletoOrganizer(const std::string&) {}
