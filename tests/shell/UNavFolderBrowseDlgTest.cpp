// The folder browse dialog driven through its controls on a real temporary folder tree: the
// layout the options give, making a folder and deleting it to the trash with the glyph buttons,
// choosing a folder with OK, Cancel and Escape changing nothing, the size limits and the size
// kept for the next run, and the guard against a second Execute.
#include "shell/UNavFolderBrowseDlg.h"

#include "platform/shellns/ShSpecialFolders.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "shell/UNavChangeThread.h"
#include "ui/Buttons.h"
#include "ui/GraphicsBitmap.h"
#include "ui/MessageDialogs.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UNavFolderBrowseDlgTestImpl {
namespace fs = std::filesystem;

// A left click at the control's centre, as the mouse gives it: a windowed control gets it in
// its own window, a graphic one through its parent's.
void ClickOn(TControl* Control) {
    auto* Win = dynamic_cast<TWinControl*>(Control);
    const HWND Target = Win ? Win->Handle() : Control->Parent()->Handle();
    const int X = (Win ? 0 : Control->Left()) + Control->Width() / 2;
    const int Y = (Win ? 0 : Control->Top()) + Control->Height() / 2;
    SendMessage(Target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
    SendMessage(Target, WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
}

TTreeNode* NodeNamed(TTreeNode* Parent, const std::string& Text) {
    for (int I = 0; I < Parent->Count(); ++I)
        if (Parent->Item(I)->Text() == Text) return Parent->Item(I);
    return nullptr;
}

// root/{Alpha/{Sub}, Beta}
struct BrowseDlgFixture : testing::Test {
    QTemporaryDir Temp;
    std::string Root;
    std::unique_ptr<TNavFolderBrowseDlg> Dlg{new TNavFolderBrowseDlg(nullptr)};
    std::vector<std::string> Boxes;

    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        Root = Temp.path().toStdString();
        fs::create_directories(Root + "/Alpha/Sub");
        fs::create_directory(Root + "/Beta");
        Dlg->BaseFolder()->SetPathName(Root);
        Dlg->Folder()->SetPathName(Root + "/Alpha");
        SetMessageBoxHook([this](const TMessageBoxRequest& R) {
            Boxes.push_back(R.Text);
            return IDYES;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(nullptr);
        Dlg.reset();
        TNavDeviceChangeHandler::FreeInstance();
    }
    // Runs the dialog; Drive runs once the window shows, with the event loop turning, and ends
    // it through one of its controls.
    bool Run(const std::function<void(TNavFrmFolderBrowseDlg*)>& Drive) {
        Dlg->OnFormShow = [Drive](TObject* Sender) {
            auto* Form = static_cast<TNavFrmFolderBrowseDlg*>(Sender);
            QTimer::singleShot(0, [Form, Drive] { Drive(Form); });
        };
        return Dlg->Execute();
    }
    TTreeNode* RootNode(TNavFrmFolderBrowseDlg* Form) { return Form->NavShellTree1->Items()->GetFirstNode(); }
};

} // namespace UNavFolderBrowseDlgTestImpl

using namespace UNavFolderBrowseDlgTestImpl;

TEST_F(BrowseDlgFixture, DefaultLayoutAndEscapeLeavesTheFolder) {
    int Shown = 0, Closed = 0;
    Dlg->OnFormClose = [&](TObject*) { ++Closed; };
    Dlg->OnInitialized = [&](TObject* Sender) { EXPECT_EQ(Sender, Dlg.get()); };
    const bool Chosen = Run([&](TNavFrmFolderBrowseDlg* Form) {
        ++Shown;
        EXPECT_EQ(Dlg->ActiveForm(), Form);
        EXPECT_EQ(Form->Caption(), "Browse for Folder");
        EXPECT_EQ(Screen->Cursor(), crDefault);
        // Only OK and Cancel, at the right edge; the glyph buttons at the top right.
        const TRect Client = Form->ClientRect();
        EXPECT_FALSE(Form->CreateBtn->Visible());
        EXPECT_FALSE(Form->DeleteBtn->Visible());
        EXPECT_EQ(Form->CancelBtn->Left() + Form->CancelBtn->Width(), Client.Right - 16);
        EXPECT_EQ(Form->OkBtn->Left() + Form->OkBtn->Width() + 4, Form->CancelBtn->Left());
        EXPECT_EQ(Form->DeleteFolderBtn->Left() + Form->DeleteFolderBtn->Width(), Client.Right - 16);
        EXPECT_EQ(Form->CreateNewFolderBtn->Left() + Form->CreateNewFolderBtn->Width() + 8,
                  Form->DeleteFolderBtn->Left());
        EXPECT_EQ(Form->StatusTxt->Left() + Form->StatusTxt->Width() + 4, Form->CreateNewFolderBtn->Left());
        EXPECT_EQ(Form->CreateNewFolderBtn->Hint(), "Create Folder|Creates a new, empty folder.");
        EXPECT_EQ(Form->DeleteFolderBtn->NumGlyphs(), 2);
        EXPECT_EQ(Form->DeleteFolderBtn->Glyph()->Width(), 32);
        // The size grip in the bottom-right corner, above the other children, takes the drag.
        EXPECT_EQ(GetTopWindow(Form->Handle()), Form->SizeGrip());
        TRect Grip;
        GetWindowRect(Form->SizeGrip(), Grip);
        EXPECT_EQ(Grip.BottomRight(), Form->ClientToScreen(Client.BottomRight()));
        EXPECT_EQ(SendMessage(Form->SizeGrip(), WM_NCHITTEST, 0, MAKELPARAM(Grip.Left + 6, Grip.Top + 6)),
                  HTBOTTOMRIGHT);
        // The starting folder is selected.
        EXPECT_EQ(Form->NavShellTree1->SelectedPath(), Root + "/Alpha");
        Form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0);
    });
    EXPECT_FALSE(Chosen);
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(Dlg->ActiveForm(), nullptr);
    EXPECT_EQ(Dlg->GetFolderPath(), Root + "/Alpha");
}

TEST_F(BrowseDlgFixture, MakesAFolderDeletesItToTheTrashAndChoosesAnother) {
    // What the trash holds (other tests may have sent a "New Folder" there before).
    const fs::path Trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files";
    auto Trashed = [&] {
        std::set<std::string> Names;
        std::error_code Ignored;
        for (const auto& E : fs::directory_iterator(Trash, Ignored))
            if (E.is_directory()) Names.insert(E.path().filename().string());
        return Names;
    };
    const std::set<std::string> TrashedBefore = Trashed();
    std::vector<std::string> Selected;
    Dlg->OnSelChange = [&](TObject*, PCItemIDList List) {
        TNavShellLocator L;
        L.SetIdList(List);
        Selected.push_back(L.GetPathName());
    };
    const bool Chosen = Run([&](TNavFrmFolderBrowseDlg* Form) {
        TNavShellTree* Tree = Form->NavShellTree1;
        // Make a folder in Alpha: its name opens for editing.
        ClickOn(Form->CreateNewFolderBtn);
        ASSERT_TRUE(fs::is_directory(Root + "/Alpha/New Folder"));
        ASSERT_TRUE(Tree->IsEditing());
        // Escape in the name's editor keeps the name.
        auto* Editor = Tree->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(Editor, nullptr);
        QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(Editor, &Escape);
        ASSERT_FALSE(Tree->IsEditing());
        TTreeNode* Made = NodeNamed(NodeNamed(RootNode(Form), "Alpha"), "New Folder");
        ASSERT_NE(Made, nullptr);
        // Delete it: the namespace asks, the folder goes to the trash and leaves the tree.
        Tree->SetSelected(Made);
        EXPECT_TRUE(Form->DeleteFolderBtn->Enabled());
        ClickOn(Form->DeleteFolderBtn);
        EXPECT_EQ(Boxes, (std::vector<std::string>{"Are you sure you want to move 'New Folder' to the Trash?"}));
        EXPECT_FALSE(fs::exists(Root + "/Alpha/New Folder"));
        EXPECT_EQ(Trashed().size(), TrashedBefore.size() + 1);
        EXPECT_EQ(NodeNamed(NodeNamed(RootNode(Form), "Alpha"), "New Folder"), nullptr);
        // The root may not be deleted; a folder may be chosen.
        Tree->SetSelected(RootNode(Form));
        EXPECT_FALSE(Form->DeleteFolderBtn->Enabled());
        EXPECT_TRUE(Form->CreateNewFolderBtn->Enabled());
        Tree->SetSelected(NodeNamed(RootNode(Form), "Beta"));
        EXPECT_TRUE(Form->DeleteFolderBtn->Enabled());
        ClickOn(Form->OkBtn);
    });
    EXPECT_TRUE(Chosen);
    EXPECT_EQ(Dlg->GetFolderPath(), Root + "/Beta");
    ASSERT_FALSE(Selected.empty());
    EXPECT_EQ(Selected.back(), Root + "/Beta");
}

TEST_F(BrowseDlgFixture, CancelChangesNothing) {
    const bool Chosen = Run([&](TNavFrmFolderBrowseDlg* Form) {
        Form->NavShellTree1->SetSelected(NodeNamed(RootNode(Form), "Beta"));
        ClickOn(Form->CancelBtn);
    });
    EXPECT_FALSE(Chosen);
    EXPECT_EQ(Dlg->GetFolderPath(), Root + "/Alpha");
    EXPECT_TRUE(fs::is_directory(Root + "/Alpha/Sub"));
    EXPECT_TRUE(fs::is_directory(Root + "/Beta"));
}

TEST_F(BrowseDlgFixture, OptionsShowThePushButtonsAndAFolderWithoutPathDisablesThem) {
    Dlg->SetOptions(NavFolderBrowseDlgDefaultOptions | NavFbOption(navfbCreateDeleteButtons) |
                    NavFbOption(navfbVirtualFolders) | NavFbOption(navfbReadOnly));
    Dlg->SetTitle("Pick");
    Dlg->SetStatusText("Where to?");
    Dlg->BaseFolder()->Clear(); // the desktop
    PItemIDList Computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(CSIDL_DRIVES, Computer), S_OK);
    Dlg->Folder()->SetIdList(Computer);
    ILFree(Computer);
    const bool Chosen = Run([&](TNavFrmFolderBrowseDlg* Form) {
        EXPECT_EQ(Form->Caption(), "Pick");
        EXPECT_EQ(Form->StatusTxt->Caption(), "Where to?");
        EXPECT_TRUE(Form->NavShellTree1->ReadOnly());
        EXPECT_TRUE(Form->NavShellTree1->Options().Contains(navstoVirtualFolders));
        // OK and Cancel move to the tree's left edge; the push buttons keep their places.
        EXPECT_TRUE(Form->CreateBtn->Visible());
        EXPECT_EQ(Form->OkBtn->Left(), Form->NavShellTree1->Left());
        EXPECT_EQ(Form->CancelBtn->Left(), Form->OkBtn->Left() + Form->OkBtn->Width() + 4);
        EXPECT_EQ(Form->CreateBtn->Left(), 186);
        // "Computer" has no path: nothing can be made or deleted there.
        ASSERT_EQ(Form->NavShellTree1->SelectedPath(), "");
        EXPECT_FALSE(Form->CreateBtn->Enabled());
        EXPECT_FALSE(Form->CreateNewFolderBtn->Enabled());
        EXPECT_FALSE(Form->DeleteBtn->Enabled());
        EXPECT_FALSE(Form->DeleteFolderBtn->Enabled());
        ClickOn(Form->OkBtn);
    });
    EXPECT_TRUE(Chosen);
    EXPECT_EQ(Dlg->GetFolderPath(), "");
}

TEST_F(BrowseDlgFixture, NeverSmallerThanItsLimitAndOpensAgainAtTheLastSize) {
    Run([&](TNavFrmFolderBrowseDlg* Form) {
        QWidget* W = Form->Widget();
        W->resize(100, 100);
        QCoreApplication::processEvents();
        EXPECT_EQ(Form->Width(), 366);
        EXPECT_EQ(Form->Height(), 340);
        W->resize(500, 420);
        QCoreApplication::processEvents();
        const TRect Client = Form->ClientRect();
        TRect Grip;
        GetWindowRect(Form->SizeGrip(), Grip);
        EXPECT_EQ(Grip.BottomRight(), Form->ClientToScreen(Client.BottomRight()));
        EXPECT_EQ(Form->NavShellTree1->Width(), Form->Width() - 24);
        EXPECT_EQ(Form->NavShellTree1->Top() + Form->NavShellTree1->Height(), Form->ButtonPanel->Top() - 8);
        ClickOn(Form->OkBtn);
    });
    const int Width = Dlg->FormWidth(), Height = Dlg->FormHeight();
    EXPECT_GE(Width, 500);
    Run([&](TNavFrmFolderBrowseDlg* Form) {
        EXPECT_EQ(Form->Width(), Width);
        EXPECT_EQ(Form->Height(), Height);
        // A second run while one is up is refused.
        try {
            Dlg->Execute();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            EXPECT_STREQ(E.what(), "TNavFolderBrowseDlg already executing");
        }
        ClickOn(Form->CancelBtn);
    });
}
