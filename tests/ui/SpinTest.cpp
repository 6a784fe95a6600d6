/*
 * Drives a spin edit first from the program and then through the Qt spin box inside it, checking
 * that both ways keep the value within the limits and that changes reach OnChange. The form owns
 * the control, and the inner box is looked up only after the form is shown.
 */
#include "TestControls.h"

#include "ui/Spin.h"

#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

TEST(SpinEdit, ValueStaysInRangeAndEveryChangeIsTold) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Spin = new TSpinEdit(Form.get());
    Spin->SetParent(Form.get());
    int Changes = 0;
    Spin->OnChange = [&](TObject*) { ++Changes; };
    // Both limits 0: no limits.
    Spin->SetValue(-5);
    EXPECT_EQ(Spin->Value(), -5);
    Spin->SetMinValue(0);
    Spin->SetMaxValue(999999);
    EXPECT_EQ(Spin->Value(), 0);  // brought into the new range
    struct TCase { int Set; int Expected; };
    for (const TCase C : {TCase{1200, 1200}, TCase{1000000, 999999}, TCase{-1, 0}}) {
        Spin->SetValue(C.Set);
        EXPECT_EQ(Spin->Value(), C.Expected) << C.Set;
    }
    // The five are -5, the 0 forced by the new range, then 1200, 999999 and 0.
    EXPECT_EQ(Changes, 5);
    Spin->SetText("640");
    EXPECT_EQ(Spin->Value(), 640);
    EXPECT_EQ(Spin->Text(), "640");
    Spin->SetText("wide");  // not a number: no change
    EXPECT_EQ(Spin->Value(), 640);

    // The user's arrows step by Increment within the range.
    Form->Show();
    Spin->SetIncrement(10);
    auto* Box = Spin->Widget()->findChild<QSpinBox*>();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->value(), 640);
    Changes = 0;
    Box->stepUp();
    EXPECT_EQ(Spin->Value(), 650);
    EXPECT_EQ(Changes, 1);
    Spin->SetValue(999995);
    // A full step would give 1000005, so it stops at the maximum.
    Box->stepUp();
    EXPECT_EQ(Spin->Value(), 999999);
}
