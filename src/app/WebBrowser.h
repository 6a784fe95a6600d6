// TWebBrowser: the view of web documents on the Text/Documents page and in the help window. It
// shows local HTML pages (a page's file is found without regard to case), follows links to other
// pages of the same folder tree, hands http and https links to the desktop's browser, and keeps
// the pages visited in order for going back and forward. A page's images and style sheets are
// read only from regular files in the folder tree of the page first navigated to, up to a size
// limit; its text shows at once and each picture as soon as it has been read. Each page shown is
// reported through OnNavigateComplete2 with its address as the browser was given it. Navigate
// also works before the window exists.
#pragma once

#include "ui/StdCtrlsHost.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QUrl;

class TWebBrowser : public TQtControl {
public:
    // The largest page, picture or style sheet read.
    static constexpr size_t MaxResourceBytes = 32u << 20;

    explicit TWebBrowser(TComponent* AOwner);
    const char* ClassName() const override { return "TWebBrowser"; }

    // Shows the page at the file path URL; the folder it lies in bounds what the page and the
    // pages its links lead to may read. The pages after the current one are forgotten.
    void Navigate(const std::string& URL);
    // Show the page before or after the current one; false (nothing changes) when there is none.
    bool GoBack();
    bool GoForward();
    // The page shown, "" before the first.
    std::string LocationURL() const;
    // True while pictures of the page shown are still being read (they show as nothing until then).
    bool PicturesPending() const;

    std::function<void(TObject* Sender, const std::string& URL)> OnNavigateComplete2;

protected:
    QWidget* MakeWidget() override;

private:
    struct TPage {
        std::string URL;
        // The folder tree the page may read from.
        std::string Root;
    };
    void Go(TPage Page);
    void ShowCurrent();
    void LinkClicked(const QUrl& Link);
    std::vector<TPage> FPages;
    size_t FIndex = 0;
};
