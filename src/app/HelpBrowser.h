// THelpBrowser: the help window's page view. It shows local HTML pages (a page's file is found
// without regard to case), follows their links to other local pages, and keeps the pages
// visited in order for going back and forward. Each page shown is reported through
// OnNavigateComplete2 with its address as the browser was given it.
#pragma once

#include "ui/StdCtrlsHost.h"

#include <functional>
#include <string>
#include <vector>

class QTextBrowser;
class QUrl;

class THelpBrowser : public TQtControl {
public:
    explicit THelpBrowser(TComponent* AOwner);
    const char* ClassName() const override { return "THelpBrowser"; }

    // Shows the page at URL (a file path); the pages after the current one are forgotten.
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
