// The save question asked before a modified picture is left.
#include "app/LumivexM.h"

#include "ui/Application.h"
#include "ui/MessageDialogs.h"

void TLumivex1::AskSavePicture() {
    // Yes runs the Save command, which comes with the save commands.
    Application->MessageBox("Do You want to Save the Picture - " + PictureName + "?", "", MB_YESNO);
}
