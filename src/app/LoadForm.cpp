/*
 * Builds the splash form in code, between BeginLoading and EndLoading: the form owns every
 * control, while the gradient panel that fills it is the parent of the picture and the label.
 */
#include "app/LoadForm.h"

#include "app/UserFolder.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "ui/ExtCtrlsImage.h"
#include "ui/GraphicsObjects.h"
#include "ui/GraphicsPicture.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsLabel.h"

TLoadForm1* LoadForm1 = nullptr;

TLoadForm1::TLoadForm1(TComponent* AOwner) : TForm(AOwner) {
    BeginLoading();
    SetName("LoadForm1");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetClientWidth(268);
    SetClientHeight(93);

    Frame1 = new TGradientPanel(this);
    Frame1->SetName("Frame1");
    Frame1->SetParent(this);
    Frame1->SetAlign(alClient);
    Frame1->SetWashStart(clWindow);
    Frame1->SetWashEnd(static_cast<TColor>(0x808080));
    Frame1->SetWashStyle(1);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(Frame1);
    // Centred in the height of 93: (93 - 32) / 2 gives 30.
    Image1->SetBounds(24, 30, 32, 32);
    Image1->SetTransparent(true);
    const std::string Picture = ProgramFile(ProgramFile(ResourceFolder(), "Bmps"), "Splash.bmp");
    // Without Splash.bmp the image stays empty and the form still shows its text.
    if (FileExists(Picture)) Image1->Picture()->LoadFromFile(Picture);

    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(Frame1);
    Label1->SetTransparent(true);
    // Starts 16 past the picture's right edge (24 + 32) and ends at 252, 16 short of the form's
    // 268.
    Label1->SetBounds(72, 36, 180, 20);
    Label1->Font()->SetHeight(-16);
    Label1->Font()->SetStyle({fsBold});
    Label1->SetCaption("Loading Lumivex");
    EndLoading();
}
