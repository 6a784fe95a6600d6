/*
 * Builds the folder browse window in code and keeps its layout, buttons and tree in step. The
 * constructor creates the controls and wires their events, SetDialogOptions turns the option bits
 * into tree options and button visibility, and DoShow fills the tree and sets the final texts and
 * glyphs. FormResize places everything from the current sizes, the stored options and the visible
 * buttons. Selection changes in the tree enable or disable the create and delete buttons and are
 * passed on through OnSelChange.
 */
#include "shell/FNavFolderBrowseDlg.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/SizeGrip.h"
#include "platform/win/WindowSurface.h"
#include "shell/UNavBitmaps.h"
#include "shell/UNavShConsts.h"
#include "ui/Buttons.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"
#include "ui/Panel.h"
#include "ui/StdCtrlsPushButton.h"

namespace FNavFolderBrowseDlgImpl {

constexpr int GripSize = 13;
constexpr int MinTrackWidth = 366;
constexpr int MinTrackHeight = 340;

// A new control of the form Owner on Parent.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, int Left, int Top, int Width, int Height) {
    // The parent is set before the bounds because Left and Top are relative to it; the buttons on
    // ButtonPanel use the panel's coordinates, not the form's.
    auto* Control = new T(Owner);
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

TButton* PlaceButton(TComponent* Owner, TWinControl* Parent, int Left, const char* Caption) {
    auto* Button = Place<TButton>(Owner, Parent, Left, 6, 75, 23);
    Button->SetCaption(Caption);
    return Button;
}

// The screen's bits per pixel (0 when it cannot tell).
int ScreenBitsPerPixel() {
    const TWindowDCOwner DC(0, GetDC(0));
    // Both factors are needed: a display with 4 planes of 1 bit each has 4 bits per pixel, though
    // BITSPIXEL alone says 1.
    const int Bits = GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES);
    return Bits;
}

void SetVisibleIf(TControl* Control, TNavFolderBrowseDlgOptions Options, TNavFolderBrowseDlgOption Option) {
    Control->SetVisible((Options & NavFbOption(Option)) != 0);
}

} // namespace FNavFolderBrowseDlgImpl

using namespace FNavFolderBrowseDlgImpl;

TNavFrmFolderBrowseDlg::TNavFrmFolderBrowseDlg(TComponent* AOwner) : TForm(AOwner) {
    BeginLoading();
    SetBorderIcons(BorderIconBit(biSystemMenu) | BorderIconBit(biMaximize));
    SetPosition(poScreenCenter);
    Font()->SetName(SNavDialogFontName);
    Font()->SetHeight(-11);
    SetClientWidth(358);
    SetClientHeight(313);

    CreateNewFolderBtn = Place<TSpeedButton>(this, this, 295, 3, 23, 22);
    CreateNewFolderBtn->SetHint(SNavCreateNewFolderHint);
    CreateNewFolderBtn->SetNumGlyphs(2);
    CreateNewFolderBtn->OnClick = [this](TObject* Sender) { CreateBtnClick(Sender); };
    DeleteFolderBtn = Place<TSpeedButton>(this, this, 325, 3, 23, 22);
    DeleteFolderBtn->SetHint(SNavDeleteItemsHint);
    DeleteFolderBtn->OnClick = [this](TObject* Sender) { DeleteBtnClick(Sender); };

    StatusTxt = Place<TNavFrame>(this, this, 8, 8, 281, 17);
    StatusTxt->SetAlignment(taLeftJustify);
    StatusTxt->SetFrameSpace(0);
    StatusTxt->SetFrameStyle(navfsNone);

    NavShellTree1 = Place<TNavShellTree>(this, this, 8, 28, 341, 245);
    NavShellTree1->SetOptions(TNavShellTreeOptions()
                                  .Include(navstoVirtualFolders)
                                  .Include(navstoDesignInteractive)
                                  .Include(navstoContextMenus)
                                  .Include(navstoDynamicRefresh));
    NavShellTree1->SetShowRoot(true);
    NavShellTree1->SetDragMode(dmAutomatic);
    NavShellTree1->SetHideSelection(false);
    NavShellTree1->SetIndent(19);
    NavShellTree1->OnChange = [this](TObject* Sender, TTreeNode* Node) { NavShellTree1Change(Sender, Node); };

    ButtonPanel = Place<TPanel>(this, this, 0, 0, 358, 35);
    ButtonPanel->SetAlign(alBottom);
    ButtonPanel->SetBevelOuter(bvNone);
    ButtonPanel->SetParentColor(true);
    OkBtn = PlaceButton(this, ButtonPanel, 12, SNavOk);
    OkBtn->SetDefault(true);
    OkBtn->SetModalResult(mrOk);
    CancelBtn = PlaceButton(this, ButtonPanel, 92, SNavCancel);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CreateBtn = PlaceButton(this, ButtonPanel, 186, "&Create...");
    CreateBtn->SetCancel(true);
    CreateBtn->OnClick = [this](TObject* Sender) { CreateBtnClick(Sender); };
    DeleteBtn = PlaceButton(this, ButtonPanel, 266, "&Delete...");
    DeleteBtn->SetCancel(true);
    DeleteBtn->OnClick = [this](TObject* Sender) { DeleteBtnClick(Sender); };

    // Hooked up last because FormResize uses the control pointers assigned above.
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    EndLoading();
}

// Stores the options for FormResize and applies them to the tree and buttons. With the default
// 0x02C2 (bits 1, 6, 7 and 9) the tree gets context menus and hidden items but loses the virtual
// folders the constructor included, the two glyph buttons show and the Create and Delete push
// buttons are hidden.
void TNavFrmFolderBrowseDlg::SetDialogOptions(TNavFolderBrowseDlgOptions Options) {
    FDialogOptions = Options;
    static constexpr std::pair<TNavFolderBrowseDlgOption, TNavShellTreeOption> TreeOptions[] = {
        {navfbOleDrag, navstoOleDrag},
        {navfbOleDrop, navstoOleDrop},
        {navfbIncludeNonFolders, navstoIncludeNonFolders},
        {navfbVirtualFolders, navstoVirtualFolders},
        {navfbContextMenus, navstoContextMenus},
        {navfbShowHidden, navstoShowHidden},
    };
    // Starts from the tree's present set so that options outside the table, such as
    // navstoDynamicRefresh, keep their state.
    TNavShellTreeOptions Tree = NavShellTree1->Options();
    for (const auto& [Mine, Its] : TreeOptions) {
        if (Options & NavFbOption(Mine))
            Tree.Include(Its);
        else
            Tree.Exclude(Its);
    }
    NavShellTree1->SetOptions(Tree);
    SetVisibleIf(CreateBtn, Options, navfbCreateDeleteButtons);
    SetVisibleIf(DeleteBtn, Options, navfbCreateDeleteButtons);
    SetVisibleIf(CreateNewFolderBtn, Options, navfbCreateFolderIcon);
    SetVisibleIf(DeleteFolderBtn, Options, navfbDeleteFolderIcon);
    NavShellTree1->SetReadOnly((Options & NavFbOption(navfbReadOnly)) != 0);
}

void TNavFrmFolderBrowseDlg::CreateWnd() {
    // The base call comes first: the grip needs the form's window as its parent.
    TForm::CreateWnd();
    const TRect R = ClientRect();
    FSizeGrip = CreateSizeGrip(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, R.Right - GripSize,
                               R.Bottom - GripSize, GripSize, GripSize, Handle());
    // The window comes at its size: the layout follows it (and the options set meanwhile).
    Resize();
}

void TNavFrmFolderBrowseDlg::AlignControls(TControl* AControl, TRect& Rect) {
    TForm::AlignControls(AControl, Rect);
    // The grip stays above the children, whose windows are made and stacked after the form's.
    if (FSizeGrip) SetWindowPos(FSizeGrip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The handle is cleared before the base call so that a resize or alignment during destruction
// skips the grip; a later CreateWnd makes a new one.
void TNavFrmFolderBrowseDlg::DestroyWnd() {
    FSizeGrip = 0; // goes with the form's window
    TForm::DestroyWnd();
}

void TNavFrmFolderBrowseDlg::Dispatch(TMessage& Message) {
    // The minimum is written after the base has handled the message, so it replaces whatever was
    // there. It limits the outer window size, not the client area.
    TForm::Dispatch(Message);
    if (Message.Msg == WM_GETMINMAXINFO) {
        auto* Info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        Info->ptMinTrackSize = {MinTrackWidth, MinTrackHeight};
    }
}

void TNavFrmFolderBrowseDlg::DoShow() {
    TForm::DoShow();
    Font()->SetName(NavResString(SNavDialogFontName));
    // Neither the constructor nor SetDialogOptions includes navstoAutoFill, so it is added here,
    // when the dialog's options can already be in place, and the first fill follows them.
    NavShellTree1->SetOptions(NavShellTree1->Options().Include(navstoAutoFill));
    NavShellTree1->Fill();
    OkBtn->SetCaption(NavResString(SNavOk));
    CancelBtn->SetCaption(NavResString(SNavCancel));
    CreateNewFolderBtn->SetHint(NavResString(SNavCreateFolder) + "|" + NavResString(SNavCreateFolderHelp));
    DeleteFolderBtn->SetHint(NavResString(SNavDelete) + "|" + NavResString(SNavDeleteHelp));
    // A caption given before the window shows is kept.
    if (Caption().empty()) SetCaption(NavResString(SNavBrowseForFolder));
    const int Bits = ScreenBitsPerPixel();
    // The glyphs are 8-bit images with their own palette, so they are loaded only on deeper
    // screens; an unknown depth (0) counts as deep enough.
    if (Bits > 8 || Bits == 0) {
        NavLoadBitmapResource(CreateNewFolderBtn->Glyph(), NavResNewFolder);
        // The loaded bitmap holds a normal and a disabled picture side by side; the other button
        // got this setting in the constructor.
        DeleteFolderBtn->SetNumGlyphs(2);
        NavLoadBitmapResource(DeleteFolderBtn->Glyph(), NavResDelete);
    }
    // Called last, so the handler finds the tree filled and can still change the texts set above.
    if (OnFormShow) OnFormShow(this);
}

void TNavFrmFolderBrowseDlg::DoHide() {
    TForm::DoHide();
    if (OnFormClose) OnFormClose(this);
}

// Lays out from the top down and from the right edge inwards. ButtonPanel is aligned to the
// bottom, so its Top gives the limit for the tree, which ends 8 pixels above it.
void TNavFrmFolderBrowseDlg::FormResize(TObject*) {
    const int W = Width();
    const TRect R = ClientRect();
    StatusTxt->SetWidth(W - 24);
    const int TreeLeft = NavShellTree1->Left();
    const int TreeTop = StatusTxt->Top() + StatusTxt->Height() + 8;
    NavShellTree1->SetBounds(TreeLeft, TreeTop, W - 24, ButtonPanel->Top() - 8 - TreeTop);
    // Create and Delete need the room on the right, so OK and Cancel go left: OK at 8, Cancel at 8
    // + 75 + 4 = 87. Otherwise they go right: with a client width of 358, Cancel is at 358 - 16 -
    // 75 = 267 and OK at 188.
    if (FDialogOptions & NavFbOption(navfbCreateDeleteButtons)) {
        OkBtn->SetLeft(TreeLeft);
        CancelBtn->SetLeft(OkBtn->Left() + OkBtn->Width() + 4);
    } else {
        CancelBtn->SetLeft(R.Right - 16 - CancelBtn->Width());
        OkBtn->SetLeft(CancelBtn->Left() - 4 - OkBtn->Width());
    }
    int X = R.Right - 16;
    for (TSpeedButton* Button : {DeleteFolderBtn, CreateNewFolderBtn}) {
        if (!Button->Visible()) continue;
        Button->SetLeft(X - Button->Width());
        X = Button->Left() - (Button == DeleteFolderBtn ? 8 : 4);
    }
    StatusTxt->SetWidth(X - StatusTxt->Left());
    if (FSizeGrip)
        SetWindowPos(FSizeGrip, 0, R.Right - GripSize, R.Bottom - GripSize, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A node without data changes nothing and raises no event. An item without a path disables all
// four buttons but is still reported to OnSelChange.
void TNavFrmFolderBrowseDlg::NavShellTree1Change(TObject*, TTreeNode* Node) {
    TNavShTreeData* Data = NavShellTree1->GetShTreeData(Node);
    if (!Data) return;
    const bool HasPath = !Data->GetPathName().empty();
    CreateBtn->SetEnabled(HasPath);
    CreateNewFolderBtn->SetEnabled(HasPath);
    // Index 0 is the first node of the tree: a folder may be created in it, but it cannot be
    // deleted from here.
    DeleteBtn->SetEnabled(HasPath && Node->AbsoluteIndex() != 0);
    DeleteFolderBtn->SetEnabled(DeleteBtn->Enabled());
    if (OnSelChange) OnSelChange(this, Data->AbsoluteIdList());
}

void TNavFrmFolderBrowseDlg::CreateBtnClick(TObject*) { NavShellTree1->CreateNewFolder(); }

void TNavFrmFolderBrowseDlg::DeleteBtnClick(TObject*) {
    NavShellTree1->InvokeNodeVerb(NavShellTree1->Selected(), "delete");
    // The refresh follows without a look at the verb's outcome, so the tree is also read again
    // when nothing was deleted.
    NavShellTree1->RefreshItems();
}
