// The dialogs the main window's buttons open, opened by a click on the real button: each belongs
// to the main window (transient for it, above it) and opens centred over it.
#include "PictureEditSupport.h"

#include "app/AddShape.h"
#include "app/AddText.h"
#include "app/Defaults.h"
#include "app/Globals.h"
#include "app/SetConf.h"
#include "imaging/PixDlgService.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrls.h"

#include "platform/win/Input.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Form.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A left click as the window system delivers it, at the centre of Control on the screen.
void ClickOn(TControl* Control) {
    const TPoint P = Control->ClientToScreen(TPoint(Control->Width() / 2, Control->Height() / 2));
    const QPoint Global(P.X, P.Y);
    QWidget* Under = QApplication::widgetAt(Global);
    ASSERT_NE(Under, nullptr);
    const QPointF Local(Under->mapFromGlobal(Global));
    for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons Held = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent Event(Type, Local, QPointF(Global), Qt::LeftButton, Held, Qt::NoModifier);
        QApplication::sendEvent(Under, &Event);
    }
}

// The shown form other than Main, or null.
TCustomForm* ShownDialog(TCustomForm* Main) {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (TCustomForm* F = Screen->Forms(I); F != Main && F->Visible() && F->HandleAllocated()) return F;
    return nullptr;
}

struct TOpened {
    std::string Caption;
    HWND Owner = 0;
    TPoint Centre;
};

TEST(LumivexMDialogs, ToolbarButtonsOpenTheirDialogsCentredOverTheMainWindow) {
    TPictureEditFixture T(120, 90);
    TLumivex1* M = T.Form.get();
    const TRect Area = Screen->WorkAreaRect();
    M->SetBounds(Area.Left + 40, Area.Top + 20, 1000, 700);
    M->PageControl1->SetActivePage(M->TabSheet1);
    // The dialogs as the program makes them at its start.
    M->PixDlgService1->InitDialogs(1);
    SetDefaultColors(Globals());
    SetDefaultOptions(Globals());
    std::unique_ptr<TAddText1> TextDialog{AddText1 = new TAddText1(nullptr)};
    std::unique_ptr<TAddShape1> ShapeDialog{AddShape1 = new TAddShape1(nullptr)};
    std::unique_ptr<TSetConf1> Options{SetConf1 = new TSetConf1(nullptr)};
    SetActiveWindow(M->Handle());
    for (TStyToolBarButton* Button : {M->TContrastBtn, M->TGammaBtn, M->TRotateBtn, M->TAddText, M->TAddShape1,
                                      M->TClrBtn, M->TOptnBtn}) {
        SCOPED_TRACE(Button->Name());
        TOpened Opened;
        QTimer Watch;
        QObject::connect(&Watch, &QTimer::timeout, [&] {
            TCustomForm* Dialog = ShownDialog(M);
            if (!Dialog || Dialog->ModalResult() != mrNone) return;
            Opened.Caption = Dialog->Caption();
            Opened.Owner = GetWindow(Dialog->Handle(), GW_OWNER);
            const TRect R = Dialog->BoundsRect();
            Opened.Centre = TPoint(R.Left + R.Width() / 2, R.Top + R.Height() / 2);
            Dialog->Close();
        });
        Watch.start(1);
        ClickOn(Button);
        Watch.stop();
        EXPECT_FALSE(Opened.Caption.empty()) << "no dialog opened";
        EXPECT_EQ(Opened.Owner, M->Handle());
        const TRect Main = M->BoundsRect();
        EXPECT_NEAR(Opened.Centre.X, Main.Left + Main.Width() / 2, 1);
        EXPECT_NEAR(Opened.Centre.Y, Main.Top + Main.Height() / 2, 1);
        SetActiveWindow(M->Handle());
    }
    SetConf1 = nullptr;
    AddShape1 = nullptr;
    AddText1 = nullptr;
    M->PixDlgService1->FreeDialogs();
}

}  // namespace

namespace {

// Close on the main toolbar, clicked on the real window, takes the picture away.
TEST(LumivexMDialogs, TheToolbarsCloseButtonClosesThePicture) {
    TPictureEditFixture T(120, 90);
    TLumivex1* M = T.Form.get();
    M->MessageCaption = " Lumivex 3.0 ";
    M->PictureName = M->LastFile = "/p/a.png";
    M->SetCaption("/p/a.png");
    M->SetStatusBarImage();
    ASSERT_EQ(M->StatusBar1->Panels()->Items(1)->Text(), "90 x 120");
    ClickOn(M->TCloseBtn);
    EXPECT_FALSE(M->Image1->ImageAllocated());
    EXPECT_TRUE(M->PictureName.empty());
    // Nothing names the closed picture any more.
    EXPECT_EQ(M->Caption(), " Lumivex 3.0 ");
    for (int Panel = 0; Panel < 3; ++Panel) EXPECT_EQ(M->StatusBar1->Panels()->Items(Panel)->Text(), "") << Panel;
}

}  // namespace
