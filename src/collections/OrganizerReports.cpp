// The organizer's reports and its backup and restore, reached from the Organize menu.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "collections/BkUpRest.h"
#include "collections/ORPrint.h"
#include "ui/Menus.h"

void TLumivex1::ConnectOrganizerReports() {
    MenuItem(this, "PrintPhotoAlbumsorPlayLists1")->OnClick = [this](TObject* Sender) {
        PrintPhotoAlbumsorPlayLists1Click(Sender);
    };
    MenuItem(this, "SaveandRestorePhotoAlbumsandPlayLists1")->OnClick = [this](TObject* Sender) {
        SaveandRestorePhotoAlbumsandPlayLists1Click(Sender);
    };
}

void TLumivex1::PrintPhotoAlbumsorPlayLists1Click(TObject*) {
    if (OrganizerModified) SaveOrganizer();
    if (!ORPrint1) return;
    // Already open: the album list follows the organizer as a new showing would.
    if (ORPrint1->Visible()) ORPrint1->FormShow(ORPrint1);
    ORPrint1->Show();
}

void TLumivex1::SaveandRestorePhotoAlbumsandPlayLists1Click(TObject*) {
    if (BkUpRest1) BkUpRest1->Show();
}
