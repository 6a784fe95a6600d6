// TAddText1: the text dialog of drawing mode: the text, its font and colours, its 3-D style and
// whether a rectangle goes round it. The choices are the dialog's own until OK hands them to the
// main window and TGlobals, so Cancel leaves everything as it was.
// Made hidden at start, owned by the application; shown modally by "Add Text to Picture".
#pragma once

#include "ui/Form.h"
#include "ui/GraphicsObjects.h"

#include <cstdint>
#include <string>

class TButton;
class TCheckBox;
class TColorDialog;
class TFontDialog;
class TLabel;
class TListBox;
class TMenuItem;
class TPopupMenu;
class TRichEdit;

class TAddText1 : public TForm {
public:
    explicit TAddText1(TComponent* AOwner);
    ~TAddText1() override;
    const char* ClassName() const override { return "TAddText1"; }

    TRichEdit* Text1 = nullptr;
    TListBox* ListBox1 = nullptr;
    TCheckBox* CHKRECTANGLE = nullptr;
    // Label1 shows the font, Label2 the text colour, Label3 the shadow, Label4 the highlight.
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TButton* FontBtn = nullptr;
    TButton* TextClrBtn = nullptr;
    TButton* TexShwClrBtn = nullptr;
    TButton* TextHLghtClrBtn = nullptr;
    TButton* TextRectClrBtn = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

    // The choices shown.
    std::string FontName;
    TFontStyles FontStyle;
    int32_t FontSize = 0;
    TColor TextColor = 0;
    TColor ShadowColor = 0;
    TColor HiliteColor = 0;
    TColor RectColor = 0;

    void FormShow(TObject* Sender);
    // The main window's Copy, Cut and Paste are off while the dialog is active.
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FontBtnClick(TObject* Sender);
    void TextClrBtnClick(TObject* Sender);
    void TexShwClrBtnClick(TObject* Sender);
    void TextHLghtClrBtnClick(TObject* Sender);
    void TextRectClrBtnClick(TObject* Sender);
    void OKBtnClick(TObject* Sender);
    // The text box's font and the colour labels take the colours chosen.
    void ShowColors();

private:
    // The colour dialog preset to Color; true (Color changed) on OK.
    bool ChooseColor(TColor& Color);
    void EnableMainEditEntries(bool Enabled);
};

extern TAddText1* AddText1;
