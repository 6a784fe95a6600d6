/*
 * Shows help pages in a single window with a small toolbar and a topic index that can be dragged
 * about. ShowHelpPage is the way in: it writes the wanted page to Globals().HelpPage, then either
 * brings the open window forward or makes a new one, and the window reads the page from there.
 * CurrentPage records what the browser shows, and comparing the two decides whether activation
 * must load a page. Position and size also pass through Globals, from FormClose to the next
 * FormShow.
 */
#include "app/HelpWin.h"

#include "app/EscapeCloses.h"
#include "app/Globals.h"
#include "app/WebBrowser.h"
#include "app/HelpTopics.h"
#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "platform/win/Input.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Panel.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsListBox.h"

TMDIChild9* MDIChild9 = nullptr;

namespace {

struct TToolButton {
    TKitSpeedButton* TMDIChild9::*Field;
    const char* Name;
    const char* Hint;
    const char* GlyphFile;
};

// The order here is the order on the toolbar. Each row names the form's field that receives its
// button, so the click handlers can be attached by field after the loop.
const TToolButton ToolButtons[] = {
    {&TMDIChild9::TBackBtn, "TBackBtn", "Go Back one Page", "TBackBtn.bmp"},
    {&TMDIChild9::TfrwdBtn, "TfrwdBtn", "Go Forward One Page", "TFwdBtn.bmp"},
    {&TMDIChild9::THomeBtn, "THomeBtn", "Go to Home Page", "THomeBtn.bmp"},
    {&TMDIChild9::TFindBtn, "TFindBtn", "Search Help for Topic", "search16_h.bmp"},
};

}  // namespace

TMDIChild9::TMDIChild9(TComponent* AOwner, const std::string& ResourceFolder)
    : TForm(AOwner), FResourceFolder(ResourceFolder) {
    SetName("MDIChild9");
    SetCaption("Help with ...");
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, 661, 422);
    Font()->SetName("Tahoma");
    WebBrowser1 = NewControl<TWebBrowser>(this, "WebBrowser1", this, 0, 0, 661, 422);
    WebBrowser1->SetAlign(alClient);
    WebBrowser1->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
        WebBrowser1DragOver(Sender, Source, X, Y, State, Accept);
    };
    WebBrowser1->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
        WebBrowser1DragDrop(Sender, Source, X, Y);
    };
    WebBrowser1->OnNavigateComplete2 = [this](TObject* Sender, const std::string& URL) {
        WebBrowser1NavigateComplete2(Sender, URL);
    };
    ToolBar1 = NewControl<TPanel>(this, "ToolBar1", this, 547, 0, 104, 39);
    int Left = 2;
    // Buttons are 25 wide and stand at 2, 27, 52 and 77, so the last ends at 102 inside the 104
    // wide panel. A fifth needs a wider panel.
    for (const TToolButton& Row : ToolButtons) {
        auto* Button = NewControl<TKitSpeedButton>(this, Row.Name, ToolBar1, Left, 6, 25, 25);
        Button->SetHint(Row.Hint);
        Button->SetShowHint(true);
        Button->SetGlyph(LoadBmpsFile(Row.GlyphFile).get());
        this->*Row.Field = Button;
        Left += 25;
    }
    TBackBtn->OnClick = [this](TObject* Sender) { TBackBtnClick(Sender); };
    TfrwdBtn->OnClick = [this](TObject* Sender) { TfrwdBtnClick(Sender); };
    THomeBtn->OnClick = [this](TObject* Sender) { THomeBtnClick(Sender); };
    TFindBtn->OnClick = [this](TObject* Sender) { TFindBtnClick(Sender); };
    Panel1 = NewControl<TPanel>(this, "Panel1", this, 0, 36, 211, 277);
    Panel1->SetVisible(false);
    Panel1->SetDragMode(dmAutomatic);
    CMBINDEX = NewControl<TComboBox>(this, "CMBINDEX", Panel1, 4, 4, 203, 21);
    CMBINDEX->OnChange = [this](TObject* Sender) { CMBINDEXChange(Sender); };
    CMBINDEX->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { CMBINDEXKeyDown(Sender, Key, Shift); };
    ListBox1 = NewControl<TListBox>(this, "ListBox1", Panel1, 4, 30, 203, 243);
    ListBox1->OnDblClick = [this](TObject* Sender) { ListBox1DblClick(Sender); };
    // The browser fills the form, so the toolbar has to lie above it to be seen.
    ToolBar1->BringToFront();
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    CloseOnEscape(this);
}

TMDIChild9::~TMDIChild9() {
    // FormClose has already cleared the pointer, and a newer window may have been stored since;
    // only a pointer to this window is reset.
    if (MDIChild9 == this) MDIChild9 = nullptr;
}

// CurrentPage is set along with the load, so that the next activation finds both equal and does
// not load the page again.
void TMDIChild9::NewPage() {
    WebBrowser1->Navigate(Globals().HelpPage);
    CurrentPage = Globals().HelpPage;
}

void TMDIChild9::FormShow(TObject*) {
    TGlobals& G = Globals();
    NewPage();
    CurrentPage = G.HelpPage;
    // Cuts the four characters of ".htm", so "/r/Help/Index.htm" gives "Help with /r/Help/Index".
    // A name shorter than four characters gives an empty rest, as the subtraction would wrap below
    // zero.
    SetCaption("Help with " + G.HelpPage.substr(0, G.HelpPage.size() >= 4 ? G.HelpPage.size() - 4 : 0));
    // Limits apply only above the bound: a left edge of 1000 stays, 1001 becomes 100. The
    // corrected values are stored back in Globals.
    if (G.HelpLeft > 1000) G.HelpLeft = 100;
    if (G.HelpTop > 1000) G.HelpTop = 100;
    if (G.HelpHeight > 2000) G.HelpHeight = 250;
    if (G.HelpWidth > 2000) G.HelpWidth = 250;
    SetBounds(G.HelpLeft, G.HelpTop, G.HelpWidth, G.HelpHeight);
    G.HelpOpen = true;
    IndexShown = false;
    LoadTopicList();
    for (TWinControl* List : {static_cast<TWinControl*>(ListBox1), static_cast<TWinControl*>(CMBINDEX)}) {
        List->SetColor(G.ListColor);
        List->Font()->SetColor(G.ListTextColor);
    }
}

void TMDIChild9::FormActivate(TObject*) {
    if (Globals().HelpPage != CurrentPage) NewPage();
}

// Following a link moves CurrentPage away from HelpPage. Asking for the earlier page again, with
// the home button for example, therefore finds a difference and loads it.
void TMDIChild9::WebBrowser1NavigateComplete2(TObject*, const std::string& URL) { CurrentPage = URL; }

void TMDIChild9::FormClose(TObject*, TCloseAction& Action) {
    Action = caFree;
    TGlobals& G = Globals();
    G.HelpLeft = Left();
    G.HelpTop = Top();
    G.HelpHeight = Height();
    G.HelpWidth = Width();
    G.HelpOpen = false;
    // ShowHelpPage tests this pointer, so it must not keep naming a window that is about to be
    // freed.
    MDIChild9 = nullptr;
}

// Keeps the toolbar 10 from the right edge: 661 - 104 - 10 gives 547, its starting position.
void TMDIChild9::FormResize(TObject*) { ToolBar1->SetLeft(Width() - ToolBar1->Width() - 10); }

void TMDIChild9::TBackBtnClick(TObject*) { WebBrowser1->GoBack(); }

void TMDIChild9::TfrwdBtnClick(TObject*) { WebBrowser1->GoForward(); }

void TMDIChild9::THomeBtnClick(TObject*) { ShowHelpPage(FResourceFolder, "Index.htm"); }

void TMDIChild9::TFindBtnClick(TObject*) {
    IndexShown = !IndexShown;
    Panel1->SetVisible(IndexShown);
    if (IndexShown && CMBINDEX->CanFocus()) CMBINDEX->SetFocus();
    TFindBtn->SetGlyph(LoadBmpsFile(IndexShown ? "Undo.bmp" : "search16_h.bmp").get());
}

// The typed text only moves the selection in the list; a double click opens the page. Text that
// matches nothing leaves the selection where it was.
void TMDIChild9::CMBINDEXChange(TObject*) {
    std::vector<std::string> Items;
    for (int I = 0; I < ListBox1->Items()->Count(); ++I) Items.push_back(ListBox1->Items()->Strings(I));
    ListBox1->SetItemIndex(MatchTopic(Items, CMBINDEX->Text(), ListBox1->ItemIndex()));
}

void TMDIChild9::CMBINDEXKeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_RETURN) CMBINDEX->Items()->Add(CMBINDEX->Text());
}

void TMDIChild9::ListBox1DblClick(TObject*) {
    const int Index = ListBox1->ItemIndex();
    // The index is negative when no row is selected.
    if (Index < 0 || Index >= static_cast<int>(TopicPages.size())) return;
    ShowHelpPage(FResourceFolder, Trim(TopicPages[static_cast<size_t>(Index)]));
}

// Only the index panel may be dropped, which is why the drop handler moves Panel1 without looking
// at the source.
void TMDIChild9::WebBrowser1DragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == Panel1;
}

void TMDIChild9::WebBrowser1DragDrop(TObject*, TObject*, int X, int Y) {
    Panel1->SetLeft(X);
    Panel1->SetTop(Y);
}

// Titles and pages are filled in step, so a row of the list is also the index into TopicPages.
// Sorting or filtering only one of them would open wrong pages.
void TMDIChild9::LoadTopicList() {
    ListBox1->Items()->Clear();
    TopicPages.clear();
    for (const THelpTopic& Topic : HelpTopics()) {
        ListBox1->Items()->Add(Topic.Title);
        TopicPages.emplace_back(Topic.Page);
    }
}

void ShowHelpPage(const std::string& ResourceFolder, const std::string& Page) {
    TGlobals& G = Globals();
    // Must be set before the window is shown or activated, since both handlers read the page from
    // here.
    G.HelpPage = ResourceFolder + "/Help/" + Page;
    if (G.HelpOpen && MDIChild9) {
        MDIChild9->BringToFront();
        MDIChild9->SetFocus();
        // Activation shows the new page; a window that is already active gets no new
        // activation, so the page is compared here too.
        MDIChild9->FormActivate(MDIChild9);
        return;
    }
    MDIChild9 = new TMDIChild9(Application, ResourceFolder);
    MDIChild9->Show();
}
