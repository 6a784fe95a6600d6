// TCopyImg1: the copied-area window, a small stay-on-top window showing the area last copied
// from the main window's picture.
// Made hidden at start, owned by the application; shown by the command that uses it.
#pragma once

#include "ui/Form.h"

class TPixImage;

class TCopyImg1 : public TForm {
public:
    explicit TCopyImg1(TComponent* AOwner);
    ~TCopyImg1() override;
    const char* ClassName() const override { return "TCopyImg1"; }

    // Fills the window.
    TPixImage* Image1 = nullptr;

    // Shows the main window's selected area (its floater): fitted to the window when the window
    // is at least as large as the area, stretched over it otherwise.
    void FormShow(TObject* Sender);
};

extern TCopyImg1* CopyImg1;
