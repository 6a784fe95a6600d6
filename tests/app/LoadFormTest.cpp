/*
 * Shows the loading form once and checks its style, size and centring, then reads the painted
 * pixels back to check the gradient and the caption.
 */
#include "app/LoadForm.h"

#include "platform/win/WindowSurface.h"
#include "ui/Application.h"
#include "ui/OcxGradient.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsLabel.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sum of the three channels, 0 to 765; alpha is ignored.
int Brightness(QRgb P) { return qRed(P) + qGreen(P) + qBlue(P); }

TEST(LoadForm, ABorderlessCentredWindowOnTopThatPaintsItsWashAndCaption) {
    std::unique_ptr<TLoadForm1> Form(new TLoadForm1(nullptr));
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Form->BorderStyle(), bsNone);
    EXPECT_EQ(Form->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Form->Label1->Caption(), "Loading Lumivex");
    Form->Show();
    Application->ProcessMessages();
    // The pixel checks below read what has been painted, so painting has to happen before them.
    Form->Frame1->Update();
    EXPECT_EQ(Form->ClientWidth(), 268);
    EXPECT_EQ(Form->ClientHeight(), 93);
    const TRect Desktop = Screen->DesktopRect();
    // The desktop's own left edge is added because it need not be 0; from 0 to 1920, a form 268
    // wide lands at 826.
    EXPECT_EQ(Form->Left(), Desktop.Left + (Desktop.Width() - Form->Width()) / 2);
    EXPECT_EQ(Form->Top(), Desktop.Top + (Desktop.Height() - Form->Height()) / 2);

    // The panel washes from the window colour on the left to grey on the right, and the caption
    // puts dark text over it.
    QImage* Face = GetWindowSurface(Form->Frame1->Handle());
    ASSERT_NE(Face, nullptr);
    // x = 263 mirrors x = 4 across the 268 pixel width.
    EXPECT_GT(Brightness(Face->pixel(4, 4)), Brightness(Face->pixel(263, 4)) + 150);
    const TRect Text = Form->Label1->BoundsRect();
    int Dark = 0;
    for (int Y = Text.Top; Y < Text.Bottom; ++Y)
        for (int X = Text.Left; X < Text.Right; ++X) Dark += Brightness(Face->pixel(X, Y)) < 150;
    EXPECT_GT(Dark, 40);
}

} // namespace
