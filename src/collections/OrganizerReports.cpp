// The organizer's reports and its backup and restore, reached from the Organize menu.
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "collections/BkUpRest.h"
#include "collections/ORPrint.h"
#include "collections/OrganizerFeature.h"
#include "ui/Menus.h"

void ConnectOrganizerReports(TLumivex1& Form) {
    OrganizerOf(Form).ConnectOrganizerReports();
}

void TOrganizerFeature::ConnectOrganizerReports() {
    MenuItem(&Form, "PrintPhotoAlbumsorPlayLists1")->OnClick = [this](TObject* Sender) {
        PrintPhotoAlbumsorPlayLists1Click(Sender);
    };
    MenuItem(&Form, "SaveandRestorePhotoAlbumsandPlayLists1")->OnClick = [this](TObject* Sender) {
        SaveandRestorePhotoAlbumsandPlayLists1Click(Sender);
    };
}

void TOrganizerFeature::PrintPhotoAlbumsorPlayLists1Click(TObject*) {
    if (Form.OrganizerModified) Form.SaveOrganizer();
    if (!ORPrint1) return;
    // Already open: the album list follows the organizer as a new showing would.
    if (ORPrint1->Visible()) ORPrint1->FormShow(ORPrint1);
    ORPrint1->Show();
}

void TOrganizerFeature::SaveandRestorePhotoAlbumsandPlayLists1Click(TObject*) {
    if (BkUpRest1) BkUpRest1->Show();
}
