// TWebBrowser: the view of web documents on the Text/Documents page and in the help window. It
// shows local HTML pages (a page's file is found without regard to case) and addresses with a
// scheme as far as a text browser can, follows links to other local pages, and keeps the pages
// visited in order for going back and forward. Each page shown is reported through
// OnNavigateComplete2 with its address as the browser was given it. Navigate also works before
// the window exists.
#pragma once

#include "ui/StdCtrlsHost.h"

#include <functional>
#include <string>
#include <vector>

class QTextBrowser;
class QUrl;

class TWebBrowser : public TQtControl {
public:
    explicit TWebBrowser(TComponent* AOwner);
    const char* ClassName() const override { return "TWebBrowser"; }

    // Shows the page at URL (a file path, or an address with a scheme or "www."); the pages
    // after the current one are forgotten.
    void Navigate(const std::string& URL);
    // Show the page before or after the current one; false (nothing changes) when there is none.
    bool GoBack();
    bool GoForward();
    // The page shown, "" before the first.
    std::string LocationURL() const;

    std::function<void(TObject* Sender, const std::string& URL)> OnNavigateComplete2;

protected:
    QWidget* MakeWidget() override;

private:
    // Shows the current page in Browser.
    void Load(QTextBrowser& Browser) const;
    void ShowCurrent();
    void LinkClicked(const QUrl& Link);
    std::vector<std::string> FPages;
    size_t FIndex = 0;
};
