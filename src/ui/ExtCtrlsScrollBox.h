// TScrollBox: a container whose children scroll, with a single-line border by default.
#pragma once

#include "ui/ScrollingWinControl.h"

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    const char* ClassName() const override { return "TScrollBox"; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};
