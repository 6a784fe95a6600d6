// A custom windowed control with its own frame: it shrinks its client area (WM_NCCALCSIZE) and
// paints the frame through a window DC (WM_NCPAINT); its children sit inside the client area.
#include "TestControls.h"

#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A group with a 6-pixel caption band on top and 2 pixels on the other sides, framed in red.
class TFramedGroup : public TCustomControl {
public:
    explicit TFramedGroup(TComponent* AOwner) : TCustomControl(AOwner) {}
    const char* ClassName() const override { return "TFramedGroup"; }
    int Band = 6;

protected:
    void WndProc(TMessage& Message) override {
        TCustomControl::WndProc(Message);
        if (Message.Msg == WM_NCCALCSIZE) {
            auto& R = *reinterpret_cast<TRect*>(Message.LParam);
            R = TRect(R.Left + 2, R.Top + Band, R.Right - 2, R.Bottom - 2);
        } else if (Message.Msg == WM_NCPAINT) {
            const HDC DC = GetWindowDC(Handle());
            const TRect Client = ClientRect();
            ExcludeClipRect(DC, 2, Band, 2 + Client.Width(), Band + Client.Height());
            const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(DC, Rect(0, 0, Width(), Height()), Red);
            DeleteObject(Red);
            ReleaseDC(Handle(), DC);
        }
    }
};

TEST(WinControlNonClient, OwnFrameShrinksTheClientAreaAndPaintsAroundIt) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 200, 150);
    auto* Group = Add<TFramedGroup>(Form.get(), Bounds(10, 10, 100, 80));
    auto* Inner = Add<TFramedGroup>(Group, Bounds(0, 0, 20, 20));
    Form->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Group->ClientRect(), Rect(0, 0, 96, 72));
    // The child's position counts from the client area.
    EXPECT_EQ(GetWindowWidget(Inner->Handle())->pos(), QPoint(2, 6));

    // A new band: the frame is asked again and the client area follows.
    Group->Band = 12;
    SetWindowPos(Group->Handle(), 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    QCoreApplication::processEvents();
    EXPECT_EQ(Group->ClientRect(), Rect(0, 0, 96, 66));
    EXPECT_EQ(GetWindowWidget(Inner->Handle())->pos(), QPoint(2, 12));
    const QImage Shown = GetWindowWidget(Group->Handle())->grab().toImage();
    EXPECT_EQ(Shown.pixel(50, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Shown.pixel(0, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Shown.pixel(99, 79) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(Shown.pixel(50, 40) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
