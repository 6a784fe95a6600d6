// TNewImage1: the new image window. The user designs a gradient background on the panel Frame2
// (start and end colours, wash style, bevels), gives a height, a width and a file name, and OK
// puts a new picture of that size, painted with the panel's face, into the main window as an
// unsaved picture of that name. Modeless; it stays open after OK.
// Made hidden at start, owned by the application; it keeps its design between showings.
#pragma once

#include "ui/Form.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class TButton;
class TColorDialog;
class TComboBox;
class TEdit;
class TGradientPanel;
class TLabel;
class TPixImage;
class TSSCheck;

class TNewImage1 : public TForm {
public:
    explicit TNewImage1(TComponent* AOwner);
    const char* ClassName() const override { return "TNewImage1"; }

    TGradientPanel* Frame2 = nullptr;
    TEdit* Text1 = nullptr;  // height
    TEdit* Text2 = nullptr;  // width
    TEdit* Text3 = nullptr;  // file name
    TComboBox* CMBSTYLE = nullptr;
    TComboBox* CMBINNER = nullptr;
    TComboBox* CMBOUTER = nullptr;
    TComboBox* CMBFORMAT = nullptr;
    TSSCheck* CHKBORDER = nullptr;
    TButton* StartBtn = nullptr;
    TButton* EndBtn = nullptr;
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    // The picture is made here before it goes to the main window.
    TPixImage* Image1 = nullptr;

    void FormShow(TObject* Sender);
    void OKBtn1_Click(TObject* Sender);
    void CancelBtn_Click(TObject* Sender);
    void HelpBtn_Click(TObject* Sender);
    void StartBtn_Click(TObject* Sender);
    void EndBtn_Click(TObject* Sender);
    void CMBSTYLEChange(TObject* Sender);
    void CMBINNERChange(TObject* Sender);
    void CMBOUTERChange(TObject* Sender);
    // Value is the check box's new value (magnitude 1: checked, the panel without bevels).
    void CHKBORDERDSSCheckEvents_Click(TObject* Sender, int Value);
    void Text3DblClick(TObject* Sender);

private:
    TLabel* AddLabel(const char* Name, const char* Caption, int Left, int Top);
    TComboBox* AddList(const char* Name, std::initializer_list<const char*> Items, int Left, int Top, int Index);
    // The file name of the box: in the user's Pictures folder when no folder is given, ".JPG"
    // added when it has no extension; a folder gets a free name inside it.
    std::string ChosenFileName();
    // The colour dialog preset to Color; true with the chosen colour in Color on OK.
    bool ChooseColor(TColor& Color);
    // Image1 becomes a Width x Height picture of the panel's face.
    void PaintPicture(int32_t Width, int32_t Height);

    // The free name ChosenFileName last made up for a folder ("" when none).
    std::string FProposedName;
};

extern TNewImage1* NewImage1;
