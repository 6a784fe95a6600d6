// The quick tips window: the tips of the main window's page in front, "Next" cycling through
// them, "|" breaking a tip into lines, a missing tips file giving an empty window, and the tips
// read bounded in number and length.
#include "MainFormSupport.h"

#include "app/LumivexMParts.h"
#include "app/QuikTips.h"
#include "styled/StyPageControl.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A resource folder of its own, holding StartTip.Txt with Text when given; the main form in front
// of it and the quick tips window made as the program makes it.
struct TQuikTipsFixture : TMainFormFixture {
    explicit TQuikTipsFixture(const std::string* Text) {
        if (Text) Write(Folder.path() + "/StartTip.Txt", *Text);
        SetResourceFolder(Folder.path().toStdString());
        QuikTips1 = Window.get();
        ShowPage(0);
    }
    ~TQuikTipsFixture() {
        QuikTips1 = nullptr;
        Window->Hide();
    }
    static void Write(const QString& Path, const std::string& Text) {
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text.data(), static_cast<qint64>(Text.size()));
    }
    void ShowPage(int Page) { Form->PageControl1->SetActivePage(Form->PageControl1->Pages(Page)); }
    TQuikTips1& W() { return *Window; }
    std::vector<std::string> Memo() const {
        std::vector<std::string> Lines;
        for (int I = 0; I < Window->Memo1->Lines()->Count(); ++I) Lines.push_back(Window->Memo1->Lines()->Strings(I));
        return Lines;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TQuikTips1> Window{new TQuikTips1(nullptr)};
};

// Lines "Tip 1|more" to "Tip 31|more", CR LF ended.
std::string NumberedTips() {
    std::string Text;
    for (int N = 1; N <= 31; ++N) Text += "Tip " + std::to_string(N) + "|more\r\n";
    return Text;
}

}  // namespace

TEST(QuikTips, TheTipsOfThePageInFrontCycleWithNext) {
    const struct {
        int Page;
        const char* Title;
        std::vector<int> Shown;  // at opening, then after each Next
    } Cases[] = {
        {0, "Getting Started with Viewing and Editing Pictures.", {1, 2, 3}},
        {1, "Getting Started with Viewing ThumbNails.", {10, 10}},
        {4, "Getting Started with Organizing Pictures and Multimedia Files.", {22, 23, 22}},
        {6, "Getting Started with Distibuting Pictures and Multimedia Files.", {25, 26, 27, 28, 29, 30, 31, 25}},
    };
    const std::string Text = NumberedTips();
    TQuikTipsFixture T(&Text);
    // The window stays open: the command turns it to the page now in front.
    for (const auto& C : Cases) {
        T.ShowPage(C.Page);
        MenuItem(T.Form.get(), "QuickTips1")->Click();
        ASSERT_TRUE(T.W().Visible());
        EXPECT_EQ(T.W().Label1->Caption(), C.Title);
        for (size_t I = 0; I < C.Shown.size(); ++I) {
            if (I > 0) T.W().OKBtn1->Click();
            const std::vector<std::string> Expected{"Tip " + std::to_string(C.Shown[I]), "more", ""};
            EXPECT_EQ(T.Memo(), Expected) << C.Page << " step " << I;
        }
    }
}

TEST(QuikTips, BarsBreakATipIntoLines) {
    // The tips 1 to 4 of the Pictures page, shown one after the other.
    const struct {
        const char* Tip;
        std::vector<std::string> Lines;
    } Cases[] = {
        {"One|Two", {"One", "Two", ""}},
        {"Alone", {"Alone", ""}},
        {"End|", {"End", "", ""}},
        {"||", {"", "", "", ""}},
    };
    std::string Text;
    for (const auto& C : Cases) Text += std::string(C.Tip) + "\n";
    TQuikTipsFixture T(&Text);
    T.W().Show();
    for (const auto& C : Cases) {
        EXPECT_EQ(T.Memo(), C.Lines) << C.Tip;
        T.W().OKBtn1->Click();
    }
}

TEST(QuikTips, AMissingTipsFileGivesAnEmptyWindow) {
    TQuikTipsFixture T(nullptr);
    std::vector<std::string> Boxes;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Boxes.push_back(Request.Text);
        return IDOK;
    });
    EXPECT_NO_THROW(T.W().Show());
    SetMessageBoxHook(nullptr);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(T.W().Visible());
    EXPECT_TRUE(T.Memo().empty());
    EXPECT_EQ(T.W().Label1->Caption(), "Getting Started with Viewing and Editing Pictures.");
    EXPECT_NO_THROW(T.W().OKBtn1->Click());
    EXPECT_TRUE(T.Memo().empty());
}

TEST(QuikTips, AtMostSeventyTipsAreReadEachCutToItsLimit) {
    QTemporaryDir Folder;
    const QString Path = Folder.path() + "/StartTip.Txt";
    std::string Text = std::string(MaxTipLength + 100, 'x') + "\r\n";
    for (int N = 2; N <= 100; ++N) Text += "Tip " + std::to_string(N) + "\n";
    TQuikTipsFixture::Write(Path, Text);
    const std::vector<std::string> Tips = ReadTips(Path.toStdString());
    ASSERT_EQ(Tips.size(), static_cast<size_t>(MaxTips));
    EXPECT_EQ(Tips[0], std::string(MaxTipLength, 'x'));
    EXPECT_EQ(Tips[1], "Tip 2");
    EXPECT_EQ(Tips[MaxTips - 1], "Tip 70");
    EXPECT_TRUE(ReadTips(Folder.path().toStdString() + "/missing").empty());
}
