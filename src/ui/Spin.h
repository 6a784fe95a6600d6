// TSpinEdit: an edit box for a whole number with up and down arrows. Value stays within
// MinValue..MaxValue unless both are 0 (no limits); the arrows and the Up and Down keys step it
// by Increment. Every change of the value, the program's and the user's, fires OnChange. The
// number is selected when the focus comes to the box by the keyboard, so typing replaces it.
#pragma once

#include "ui/StdCtrlsHost.h"

class QSpinBox;

class TSpinEdit : public TQtControl {
public:
    explicit TSpinEdit(TComponent* AOwner);
    ~TSpinEdit() override;
    const char* ClassName() const override { return "TSpinEdit"; }

    int Value() const { return FValue; }
    void SetValue(int Value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);

    // Selects the number shown, so that what is typed replaces it (again once the box has
    // settled after being shown, while it has the focus).
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    QWidget* MakeWidget() override;
    std::string GetText() const override;
    void SetTextValue(const std::string& Value) override;
    virtual void Change();
    // The number is selected when the keyboard comes to the box.
    void EnteredByKeyboard() override;

private:
    // Value within the limits.
    int CheckValue(int Value) const;
    void PushToWidget();
    void PushTo(QSpinBox* Box);
    int FValue = 0;
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
};
