// TNewValue1: the pen width dialog of drawing mode, a track bar from 1 to 15 pixels.
// Made hidden at start, owned by the application; shown modally by "Set Object to Draw Thickness".
#pragma once

#include "ui/Form.h"

class TButton;
class TTrackBar;

class TNewValue1 : public TForm {
public:
    explicit TNewValue1(TComponent* AOwner);
    ~TNewValue1() override;
    const char* ClassName() const override { return "TNewValue1"; }

    TTrackBar* TrackBar1 = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    // Shows the main window's pen width.
    void FormShow(TObject* Sender);
    // The main window takes the width shown.
    void OKBtnClick(TObject* Sender);
};

extern TNewValue1* NewValue1;
