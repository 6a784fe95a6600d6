// Drawing mode: its switches (the draw button, "Enable Draw", "Disable Draw"), the object, colour
// and pen width of lines, ellipses and rectangles, and the text and shape commands with their
// dialogs. The mouse side is in LumivexMDrawMouse.cpp.
#include "app/AddShape.h"
#include "app/AddText.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/NewValue.h"

#include "imaging/PixMain.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/CommonDialogs.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"

void TLumivex1::ConnectDrawing() {
    DisableDraw1 = MenuItem(this, "DisableDraw1");
    TDrawBtn->OnClick = [this](TObject* Sender) { TDrawBtn2Click(Sender); };
    EnableDraw1->OnClick = [this](TObject* Sender) { EnableDraw1Click(Sender); };
    DisableDraw1->OnClick = [this](TObject* Sender) { DisableDraw1Click(Sender); };
    MenuItem(this, "SetObjecttoLine1")->OnClick = [this](TObject* Sender) { SetObjecttoLine1Click(Sender); };
    MenuItem(this, "SetObjecttoEllipse1")->OnClick = [this](TObject* Sender) { SetObjecttoEllipse1Click(Sender); };
    MenuItem(this, "SetObjecttoRectangle1")->OnClick = [this](TObject* Sender) {
        SetObjecttoRectangle1Click(Sender);
    };
    MenuItem(this, "SetObjecttoDrawColor1")->OnClick = [this](TObject* Sender) {
        SetObjecttoDrawColor1Click(Sender);
    };
    MenuItem(this, "SetObjecttoDrawThickness1")->OnClick = [this](TObject* Sender) {
        SetObjecttoDrawThickness1Click(Sender);
    };
    const auto AddText = [this](TObject* Sender) { AddTexttoPicture1Click(Sender); };
    MenuItem(this, "AddTexttoPicture1")->OnClick = AddText;
    TAddText->OnClick = AddText;
    const auto AddShape = [this](TObject* Sender) { TAddShape12Click(Sender); };
    MenuItem(this, "AddShapestoPicture1")->OnClick = AddShape;
    TAddShape1->OnClick = AddShape;
    // Placed text is centred in its box.
    Image1->SetTextAlign(etaHcenterVcenter);
    Image1->OnPaint = [this](TObject* Sender) { Image1Paint(Sender); };
}

void TLumivex1::ShowDrawMode(bool On) {
    TDrawBtn->SetGlyph(LoadBmpsFile(On ? "BulbOn.Bmp" : "BulbOff.Bmp").get());
    EnableDraw1->SetChecked(On);
    DisableDraw1->SetChecked(!On);
    DrawingEnabled = On;
    // The glass would lie over the shapes being drawn.
    if (On) EndMagnifyingGlass();
    // A drag under way ends without drawing; the picture is shown again without its band.
    if (!On && DrawPressed) {
        DrawPressed = false;
        Image1->SetAutoRepaint(true);
    }
}

void TLumivex1::GuardedModeSwitch(const std::function<void()>& Switch) {
    if (Busy) return;
    Busy = true;
    try {
        Switch();
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TLumivex1::TDrawBtn2Click(TObject*) {
    GuardedModeSwitch([this] { ShowDrawMode(!DrawingEnabled); });
}

void TLumivex1::EnableDraw1Click(TObject*) {
    GuardedModeSwitch([this] { ShowDrawMode(!EnableDraw1->Checked()); });
}

void TLumivex1::DisableDraw1Click(TObject*) { ResetDrawMode(); }

// Every caller (this menu entry, a right-button release on the picture, a drawing dialog left
// without OK) wants the mode off, so "Disable Draw" is unchecked first and the mode goes off.
void TLumivex1::ResetDrawMode() {
    GuardedModeSwitch([this] {
        DisableDraw1->SetChecked(false);
        ShowDrawMode(false);
        DrawKind = "Object";
    });
}

void TLumivex1::SetObjecttoLine1Click(TObject*) {
    DrawKind = "Object";
    DrawObject = 1;
}

void TLumivex1::SetObjecttoEllipse1Click(TObject*) {
    DrawKind = "Object";
    DrawObject = 0;
}

void TLumivex1::SetObjecttoRectangle1Click(TObject*) {
    DrawKind = "Object";
    DrawObject = 2;
}

void TLumivex1::SetObjecttoDrawColor1Click(TObject*) {
    // The window's colour dialog is shared: each command that shows it names itself.
    ColorDialog1->SetTitle("Set Object to Draw Color");
    ColorDialog1->SetColor(DrawColor);
    if (ColorDialog1->Execute()) DrawColor = ColorDialog1->Color();
}

void TLumivex1::SetObjecttoDrawThickness1Click(TObject*) { NewValue1->ShowModal(); }

// The text and shape commands turn the mode on without showing it on the button or the menu;
// leaving their dialog any way but OK turns it off again, so no later click places anything.
void TLumivex1::AddTexttoPicture1Click(TObject*) {
    DrawKind = "Text";
    DrawingEnabled = true;
    EndMagnifyingGlass();
    if (AddText1->ShowModal() != mrOk) ResetDrawMode();
}

void TLumivex1::TAddShape12Click(TObject*) {
    DrawKind = "Shape";
    DrawingEnabled = true;
    EndMagnifyingGlass();
    if (AddShape1->ShowModal() != mrOk) ResetDrawMode();
}
