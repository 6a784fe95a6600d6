// TProperties1: the properties of the picture shown when the Pictures page is in front, else of
// the current file. A picture shows its depth, colour count and the file information read when
// it was opened; any other file its size on disk.
// Made hidden at start, owned by the application; shown by the command that uses it, it takes
// its values again on every showing.
#pragma once

#include "ui/Form.h"

#include <array>

class TButton;
class TGradientPanel;
class TLabel;

class TProperties1 : public TForm {
public:
    explicit TProperties1(TComponent* AOwner);
    const char* ClassName() const override { return "TProperties1"; }

    TGradientPanel* Frame1 = nullptr;
    // Label1 to Label9 (captions), Label10 to Label18 (values), Label19 (the path).
    std::array<TLabel*, 19> Labels{};
    TButton* OKBtn1 = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

    TLabel* Label(int Number) const { return Labels[static_cast<size_t>(Number - 1)]; }

    void FormShow(TObject* Sender);
    void InitColors();
    void SetupImageProperties();
    void CancelBtnClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
};

extern TProperties1* Properties1;
