// TMDIChild9: the help window. One at most exists: it is made by the first request for a help
// page, stays on top, shows the pages of the resource folder's Help in its browser with back,
// forward, home and a searchable topic index, and is freed when closed (Escape closes it; its
// place and size go back to TGlobals for the next one).
#pragma once

#include "ui/Form.h"

#include <string>
#include <vector>

class TComboBox;
class TWebBrowser;
class TKitSpeedButton;
class TListBox;
class TPanel;

class TMDIChild9 : public TForm {
public:
    TMDIChild9(TComponent* AOwner, const std::string& ResourceFolder);
    ~TMDIChild9() override;
    const char* ClassName() const override { return "TMDIChild9"; }

    TWebBrowser* WebBrowser1 = nullptr;
    TPanel* ToolBar1 = nullptr;
    TKitSpeedButton* TBackBtn = nullptr;
    TKitSpeedButton* TfrwdBtn = nullptr;
    TKitSpeedButton* THomeBtn = nullptr;
    TKitSpeedButton* TFindBtn = nullptr;
    TPanel* Panel1 = nullptr;
    TComboBox* CMBINDEX = nullptr;
    TListBox* ListBox1 = nullptr;

    // The page of each item of ListBox1.
    std::vector<std::string> TopicPages;
    bool IndexShown = false;
    // The page the browser shows.
    std::string CurrentPage;

    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void NewPage();
    void WebBrowser1NavigateComplete2(TObject* Sender, const std::string& URL);
    void TBackBtnClick(TObject* Sender);
    void TfrwdBtnClick(TObject* Sender);
    void THomeBtnClick(TObject* Sender);
    void TFindBtnClick(TObject* Sender);
    void CMBINDEXChange(TObject* Sender);
    void CMBINDEXKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListBox1DblClick(TObject* Sender);
    // The index panel is dragged with the mouse and dropped anywhere on the page.
    void WebBrowser1DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void WebBrowser1DragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void LoadTopicList();

private:
    std::string FResourceFolder;
};

// The help window while it is open, null otherwise.
extern TMDIChild9* MDIChild9;

// Shows Page (a file name of the Help sub-folder of ResourceFolder, any case) in the help window,
// making the window when none is open.
void ShowHelpPage(const std::string& ResourceFolder, const std::string& Page);
