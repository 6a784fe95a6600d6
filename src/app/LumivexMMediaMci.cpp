// CD audio tracks (".CDA") and video CD files (".DAT") play through the media device MMControl1
// instead of the play control; while it is active (MciActive) the media toolbar drives it and
// the buttons it has no use for are disabled.
#include "app/LumivexM.h"

#include "shell/UNavShellControlsList.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrlsListView.h"

void TLumivex1::OpenMciMedia(const std::string& Ext) {
    SetMediaGroupEnabled(false);
    IsText = false;
    MciActive = true;
    TMMControl& Device = *MMControl1;
    Device.SetCommand("Stop");
    Device.SetFileName(CurrentFile);
    Device.SetCommand("Close");
    Device.SetNotify(false);
    Device.SetWait(true);
    Device.SetShareable(false);
    Device.SetCommand("Close");
    Device.SetPlayEnabled(true);
    Device.SetUpdateInterval(1000);
    if (Ext == ".DAT") {
        // The file's device type comes before "Play", which opens it: a device type left from a
        // CD track would have it open the disc instead.
        Device.SetDeviceType(TMMControl::dtDAT);
        Device.SetCommand("Play");
    } else {
        Device.SetDeviceType(TMMControl::dtCDAudio);
        // The disc's tracks are listed in order: the selected item's place is the track's.
        TListItem* Selected = NavShList1->Selected();
        const int Track = Selected ? Selected->Index() : 0;
        Device.SetCommand("Open");
        for (int N = 0; N < Track; ++N) Device.SetCommand("Next");
        Device.SetCommand("Play");
    }
    PageControl1->SetActivePage(TabSheet3);
}

void TLumivex1::CloseMciDevice() {
    MMControl1->SetCommand("Stop");
    MMControl1->SetCommand("Close");
}
