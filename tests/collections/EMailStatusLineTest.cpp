// The e-mail window's status line: the whole of what it says where the window has room for it,
// the beginning of what a narrow window cuts, and a send's outcome told by the addresses it
// reached, in send mode only.
#include "EMailSupport.h"

#include "rtl/DateTime.h"
#include "styled/StyGlowButton.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Ocx3D.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"

#include <memory>
#include <utility>

using namespace EMailTest;

namespace {

// Label's face painted black on white, Width wide.
std::unique_ptr<TBitmap> Painted(TGradientLabel& Label, int Width) {
    Label.SetWashStart(clWhite);
    Label.SetWashEnd(clWhite);
    Label.Font()->SetColor(clBlack);
    auto Image = std::make_unique<TBitmap>(Width, Label.Height());
    Label.PaintFace(Image->Canvas(), TRect(0, 0, Width, Label.Height()));
    return Image;
}

bool Ink(TBitmap& Image, int X) {
    for (int Y = 0; Y < Image.Height(); ++Y)
        if (ColorToRGB(Image.Canvas()->Pixels(X, Y)) != ColorToRGB(clWhite)) return true;
    return false;
}

// The first and the last column with ink of Image.
std::pair<int, int> InkColumns(TBitmap& Image) {
    int First = 0, Last = Image.Width() - 1;
    while (First < Image.Width() && !Ink(Image, First)) ++First;
    while (Last > First && !Ink(Image, Last)) --Last;
    return {First, Last};
}

// A label as Line with its caption, on a line wide enough for it.
std::unique_ptr<TGradientLabel> WideAs(const TGradientLabel& Line) {
    auto Wide = std::make_unique<TGradientLabel>(nullptr);
    Wide->Font()->Assign(Line.Font());
    Wide->SetCaption(Line.Caption());
    Wide->SetHeight(Line.Height());
    return Wide;
}

bool Overlap(const TControl* A, const TControl* B) {
    return A->Left() < B->Left() + B->Width() && B->Left() < A->Left() + A->Width() &&
           A->Top() < B->Top() + B->Height() && B->Top() < A->Top() + A->Height();
}

}  // namespace

TEST(EMailStatusLine, TheWholeStatusIsShownWhereTheWindowHasRoomForIt) {
    TEMailFixture T;
    SetMailAccountAsker([](TMailAccount& Account, std::string& Password) {
        Account.Incoming = {"127.0.0.1", 10993, TMailSecurity::Tls};
        Account.Outgoing = {"127.0.0.1", 10465, TMailSecurity::Tls};
        Account.User = "me";
        Password = "secret";
        return true;
    });
    T.Box->Fill(1, {});
    Globals().EMailMode = "R";
    T.W().Show();
    TGradientLabel* Line = T.W().Label7;
    ASSERT_EQ(Line->Caption(), "Connecting to 127.0.0.1 - Reading the inbox ...");
    ASSERT_TRUE(Line->Visible());
    // Painted at its width, the status has the ink of the same text on a line wide enough for it:
    // nothing of it was cut.
    const auto [From, To] = InkColumns(*Painted(*Line, Line->Width()));
    const auto [WideFrom, WideTo] = InkColumns(*Painted(*WideAs(*Line), 2000));
    EXPECT_NEAR(To - From, WideTo - WideFrom, 1);
    // Ending with the fields above it, and clear of them.
    EXPECT_EQ(Line->Left() + Line->Width(), T.W().CHKOMITZIP->Left() + T.W().CHKOMITZIP->Width());
    for (const TControl* Other : std::initializer_list<const TControl*>{T.W().TreeView1, T.W().Label6, T.W().Text5,
                                                                          T.W().CHKOMITZIP})
        EXPECT_FALSE(Overlap(Line, Other)) << Other->Name();
    // So too in a wider window.
    T.W().SetClientWidth(1100);
    T.W().FormResize(nullptr);
    EXPECT_EQ(Line->Left() + Line->Width(), T.W().CHKOMITZIP->Left() + T.W().CHKOMITZIP->Width());
    T.W().WaitForMail();
    SecretStore::Forget("127.0.0.1", "me");
}

// "Sent to 1 of 2 addresses" names what the send reached of what it was asked; a send that reached
// none says so; receive mode shows the date of the message shown, not the outcome of a send.
TEST(EMailStatusLine, ASendsOutcomeIsToldInSendModeOnly) {
    const struct {
        const char* What;
        void (*Spoil)(TMailbox&);
        const char* Outcome;
    } Cases[] = {
        {"one refused", [](TMailbox& Box) { Box.Refused = {"bob@x"}; }, "Sent to 1 of 2 addresses"},
        {"the send failed", [](TMailbox& Box) { Box.SendStatus = TMailStatus::Failed("No such file."); }, "Not sent"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEMailFixture T;
        T.Box->Fill(1, {});
        T.Box->Messages[0].Envelope.Date = 1700000000;
        C.Spoil(*T.Box);
        T.Show("R");
        const std::string Date = DateTimeToStr(FileDateToDateTime(1700000000));
        EXPECT_EQ(T.W().Label7->Caption(), Date);
        T.W().SRModeBtn->SetDown(true);
        T.W().SRModeBtnClick(nullptr);
        EXPECT_FALSE(T.W().Label7->Visible());
        T.W().CMBTOADR->SetText("ann@x; bob@x");
        T.W().SendBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_EQ(T.W().Label7->Caption(), C.Outcome);
        EXPECT_TRUE(T.W().Label7->Visible());
        T.W().SRModeBtn->SetDown(false);
        T.W().SRModeBtnClick(nullptr);
        T.W().WaitForMail();
        EXPECT_EQ(T.W().Label7->Caption(), Date);
        EXPECT_TRUE(T.W().Label7->Visible());
        // Back in send mode the message sent is shown with its outcome, or a new one without.
        T.W().SRModeBtn->SetDown(true);
        T.W().SRModeBtnClick(nullptr);
        if (T.Box->Sent.empty()) {
            EXPECT_EQ(T.W().Label7->Caption(), C.Outcome);
        } else {
            EXPECT_FALSE(T.W().Label7->Visible());
        }
    }
}

// A status longer than its line (a narrow window's) keeps its beginning: its first columns of
// ink are those of the same text on a line wide enough for it.
TEST(EMailStatusLine, AStatusLongerThanItsLineKeepsItsBeginning) {
    TEMailFixture T;
    T.Box->Fill(1, {});
    Globals().EMailMode = "R";
    T.W().Show();
    TGradientLabel* Line = T.W().Label7;
    ASSERT_EQ(Line->Caption(), "Connecting to mail.test - Reading the inbox ...");
    constexpr int Narrowed = 150;
    const auto Narrow = Painted(*Line, Narrowed);
    const auto Whole = Painted(*WideAs(*Line), 2000);
    T.W().WaitForMail();
    const int From = InkColumns(*Narrow).first, WholeFrom = InkColumns(*Whole).first;
    ASSERT_LT(From, Narrowed);
    // The whole text is wider than the line.
    EXPECT_GT(2000 - 2 * WholeFrom, Narrowed);
    for (int X = 0; X < 40; ++X)
        for (int Y = 0; Y < Line->Height(); ++Y)
            ASSERT_EQ(ColorToRGB(Narrow->Canvas()->Pixels(From + X, Y)),
                      ColorToRGB(Whole->Canvas()->Pixels(WholeFrom + X, Y)))
                << X << "," << Y;
}
