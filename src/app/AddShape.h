// TAddShape1: the shape dialog of drawing mode: the shape (a list of 91 with a preview on the
// sample picture), its size, colours and 3-D bands. The choices are the dialog's own until OK
// hands them to TGlobals and the main window, so Cancel leaves everything as it was.
// Made hidden at start, owned by the application; shown modally by "Add Shapes to Picture".
#pragma once

#include "app/ShapeTable.h"

#include "ui/Form.h"

#include <cstdint>
#include <string>
#include <vector>

class TButton;
class TColorDialog;
class TEdit;
class TGroupBox;
class TListBox;
class TPixImage;
class TRadioButton;

// The longest side a shape may have: that of the largest square picture the engine makes.
inline constexpr int32_t MaxShapeSide = 16384;

// A shape side typed in pixels: a decimal whole number from 1 to MaxShapeSide, blanks around it
// allowed. False (Value untouched) for anything else.
bool ReadShapeSize(const std::string& Text, int32_t& Value);

class TAddShape1 : public TForm {
public:
    explicit TAddShape1(TComponent* AOwner);
    ~TAddShape1() override;
    const char* ClassName() const override { return "TAddShape1"; }

    TListBox* ListBox1 = nullptr;
    TPixImage* Image1 = nullptr;  // the preview
    TEdit* Text1 = nullptr;       // height
    TEdit* Text2 = nullptr;       // width
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    // Inner band: none, raised, inset; the outer band alike.
    TRadioButton* RDINNER1 = nullptr;
    TRadioButton* RDINNER2 = nullptr;
    TRadioButton* RDINNER3 = nullptr;
    TRadioButton* RDOUTER1 = nullptr;
    TRadioButton* RDOUTER2 = nullptr;
    TRadioButton* RDOUTER3 = nullptr;
    TButton* ShapeClrBtn = nullptr;
    TButton* ShapeBorderClrBtn = nullptr;
    TButton* InnerClrBtn = nullptr;
    TButton* OuterClrBtn = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TColorDialog* ColorDialog1 = nullptr;

    // The rows of the list, made again at each showing.
    std::vector<TShapeRow> Shapes;
    // The choices shown.
    int32_t ShapeCode = 0;
    int32_t ShapeWidth = 0;
    int32_t ShapeHeight = 0;
    TColor ShapeColor = 0;
    TColor ShapeBorderColor = 0;
    TColor InnerBandColor = 0;
    TColor OuterBandColor = 0;
    uint8_t InnerStyle = 0;  // 0 none, 1 inset, 2 raised
    uint8_t OuterStyle = 0;

    void FormShow(TObject* Sender);
    // The chosen shape drawn on the sample picture with the choices shown.
    void ListBox1Click(TObject* Sender);
    // Takes the band style of the option chosen and shows it.
    void BandOptionClick(TObject* Sender);
    // A height or width box left: a valid size is taken, anything else puts the size in force back.
    void Text1Exit(TObject* Sender);
    void Text2Exit(TObject* Sender);
    void OKBtnClick(TObject* Sender);

private:
    // The colour dialog preset to Color; on OK Color takes the choice and the preview shows it.
    void ChooseColor(TColor& Color);
    // Checks the option of each band style alone.
    void ShowBandOptions();
    void SizeBoxExit(TEdit* Box, int32_t& Size);
    // Set while the band options are being set, so that the option changes it makes do nothing.
    bool FSettingBands = false;
};

extern TAddShape1* AddShape1;
