// TWebBrowser: the Text/Documents page's view of web documents, a Qt text browser that follows
// the links of local pages. Navigate keeps the address, so it also works before the window
// exists.
#pragma once

#include "ui/StdCtrlsHost.h"

#include <string>

class TWebBrowser : public TQtControl {
public:
    using TQtControl::TQtControl;
    const char* ClassName() const override { return "TWebBrowser"; }
    // A local path, or an address with its scheme.
    void Navigate(const std::string& Url);
    const std::string& LocationURL() const { return FLocationURL; }

protected:
    QWidget* MakeWidget() override;

private:
    void ShowLocation();
    std::string FLocationURL;
};
