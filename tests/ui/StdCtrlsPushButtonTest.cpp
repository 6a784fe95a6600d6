/*
 * Checks how push buttons answer keys, messages, focus changes and paint requests. Each test
 * builds a form, shows it, and then acts on it through keys sent to a widget or messages sent to a
 * button. The outcome is read back from click counts, button states, the form's modal result or
 * pixels of the window surface. Showing the form comes before anything that needs the focus or a
 * painted surface. The owner-drawn button plays both parts: its window style asks for owner
 * drawing, and it answers the draw request itself when that is handed back to it.
 */
#include "TestControls.h"

#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "ui/StdCtrls.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The form owns the button, so the tests keep plain pointers that stay good while their form
// lives. Only Left varies; at a width of 75, positions such as 100 and 200 keep the buttons apart.
TButton* AddButton(TForm* Form, const std::string& Caption, int Left) {
    auto* B = new TButton(Form);
    B->SetParent(Form);
    B->SetBounds(Left, 10, 75, 25);
    B->SetCaption(Caption);
    return B;
}

// A button whose owner draws it: it writes down the item states it is asked to draw and
// fills the item red.
class TOwnerDrawnButton : public TCustomButton {
public:
    using TCustomButton::TCustomButton;
    // Grows by one entry for each draw request, so the last entry is the most recent state.
    std::vector<UINT> States;

protected:
    // The base class fills in Params first; the flag is then added with OR so that the style bits
    // it chose are kept.
    void CreateParams(TCreateParams& Params) override {
        TCustomButton::CreateParams(Params);
        Params.Style |= BS_OWNERDRAW;
    }
    // LParam carries the address of the draw request. Returning early with a result of 1 reports
    // the item as drawn and keeps the base class from handling the message too.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CN_DRAWITEM) {
            const auto* Item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
            EXPECT_EQ(Item->CtlType, ODT_BUTTON);
            EXPECT_EQ(Item->hwndItem, Handle());
            EXPECT_EQ(Item->rcItem, ClientRect());
            States.push_back(Item->itemState);
            // The brush is created for this one fill and has to be deleted here, or each repaint
            // would leave a GDI object behind.
            const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(Item->hDC, Item->rcItem, Red);
            DeleteObject(Red);
            Message.Result = 1;
            return;
        }
        TCustomButton::Dispatch(Message);
    }
};

// UpdateWindow carries out any pending paint first; without it the surface could still show the
// state before the last change.
QRgb ButtonPixel(TWinControl* Control, int X, int Y) {
    UpdateWindow(Control->Handle());
    return SurfacePixel(Control, X, Y);
}

} // namespace

TEST(PushButton, DefaultCancelAndModalResult) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TTestBox(Form.get());
    Edit->SetParent(Form.get());
    auto* Ok = AddButton(Form.get(), "&OK", 100);
    auto* Cancel = AddButton(Form.get(), "&Cancel", 200);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    std::vector<std::string> Log;
    Ok->OnClick = [&](TObject*) { Log.push_back("ok"); };
    Cancel->OnClick = [&](TObject*) { Log.push_back("cancel"); };
    Form->Show();
    // The box is the first control that can take the focus. The checks below depend on a control
    // that is not a button having it.
    ASSERT_EQ(GetFocus(), Edit->Handle());
    EXPECT_TRUE(Ok->Active());  // the default button while a non-button has the focus
    EXPECT_EQ(Ok->Perform(WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

    // The box makes no use of Enter or Escape, so the form offers them to its buttons: Enter
    // reaches the default one and Escape the cancel one.
    SendKey(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Form->ModalResult(), mrOk);
    SendKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    EXPECT_EQ(Log, (std::vector<std::string>{"ok", "cancel"}));

    // A focused button is the active default one: Enter clicks it, not the Default button.
    Log.clear();
    Cancel->SetFocus();
    EXPECT_TRUE(Cancel->Active());
    EXPECT_FALSE(Ok->Active());
    SendKey(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Log, (std::vector<std::string>{"cancel"}));
    Edit->SetFocus();
    EXPECT_TRUE(Ok->Active());
    EXPECT_FALSE(Cancel->Active());
}

TEST(PushButton, SpacePushesAndReleaseClicks) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Button = AddButton(Form.get(), "Go", 10);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Form->Show();
    Button->SetFocus();
    QWidget* W = GetWindowWidget(Button->Handle());
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // Press and release are sent separately, because SendKey does both at once and the pushed
    // state between them could not be seen.
    QCoreApplication::sendEvent(W, &Press);
    EXPECT_TRUE(Button->Pushed());
    EXPECT_EQ(Button->Perform(BM_GETSTATE), BST_PUSHED | BST_FOCUS);
    EXPECT_EQ(Clicks, 0);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(W, &Release);
    EXPECT_FALSE(Button->Pushed());
    EXPECT_EQ(Clicks, 1);

    // BM_SETSTATE changes only the pushed look and BM_CLICK makes a real click, so the count goes
    // from 1 to 2 and not further.
    Button->Perform(BM_SETSTATE, 1);
    EXPECT_TRUE(Button->Pushed());
    Button->Perform(BM_SETSTATE, 0);
    EXPECT_FALSE(Button->Pushed());
    Button->Perform(BM_CLICK);
    EXPECT_EQ(Clicks, 2);
}

TEST(PushButton, PlainLetterReachesAcceleratorsWhileAButtonHasTheFocus) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TTestBox(Form.get());
    Edit->SetParent(Form.get());
    auto* Ok = AddButton(Form.get(), "&OK", 100);
    auto* Help = AddButton(Form.get(), "&Help", 200);
    int OkClicks = 0;
    Ok->OnClick = [&](TObject*) { ++OkClicks; };
    Form->Show();
    Edit->SetFocus();
    SendKey(Qt::Key_O, Qt::NoModifier, "o");  // the box may want its letters
    EXPECT_EQ(OkClicks, 0);
    // Help has the focus, yet the letter clicks OK: a button has no use for typed letters, so they
    // are matched with the accelerators of the form's other controls.
    Help->SetFocus();
    SendKey(Qt::Key_O, Qt::NoModifier, "o");
    EXPECT_EQ(OkClicks, 1);
}

TEST(PushButton, OwnerDrawsThroughTheParent) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TTestBox(Form.get());
    Edit->SetParent(Form.get());
    auto* Button = new TOwnerDrawnButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 40, 75, 25);
    Form->Show();
    Edit->SetFocus();
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        UINT State;
    };
    // The cases run in order and each starts from the state the last one left. "focused" first
    // releases the button pushed before it, and "disabled" first moves the focus away, because the
    // whole state is compared and a leftover bit would fail it.
    const std::vector<TCase> Cases = {
        {"normal", [] {}, 0},
        {"pushed", [&] { Button->Perform(BM_SETSTATE, 1); }, ODS_SELECTED},
        {"focused", [&] { Button->Perform(BM_SETSTATE, 0); Button->SetFocus(); }, ODS_FOCUS},
        {"disabled", [&] { Edit->SetFocus(); Button->SetEnabled(false); }, ODS_DISABLED},
    };
    for (const TCase& C : Cases) {
        C.Act();
        // Repaint forces a draw even if the action caused none. An action may also have painted by
        // itself, which is why only the last state is compared.
        Button->Repaint();
        ASSERT_FALSE(Button->States.empty()) << C.Name;
        EXPECT_EQ(Button->States.back(), C.State) << C.Name;
    }
    EXPECT_EQ(ButtonPixel(Button, 5, 5), 0xFF0000u);
}

TEST(PushButton, ClassicFaceFramesTheActiveDefaultButton) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Ok = AddButton(Form.get(), "OK", 10);
    auto* Other = AddButton(Form.get(), "Other", 100);
    Ok->SetDefault(true);
    Form->Show();
    Ok->Repaint();
    Other->Repaint();
    // Row 12 is the middle of the 25-pixel height and column 0 the outermost edge, where the frame
    // of the default button lies.
    EXPECT_EQ(ButtonPixel(Ok, 0, 12), 0x000000u);     // black frame
    EXPECT_NE(ButtonPixel(Other, 0, 12), 0x000000u);  // a plain raised edge
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the parts are put
    // together again in the other order: 0xC8D0D4 becomes 0xD4D0C8.
    EXPECT_EQ(ButtonPixel(Other, 20, 3), static_cast<QRgb>((GetRValue(Face) << 16) | (GetGValue(Face) << 8) | GetBValue(Face)));
}
