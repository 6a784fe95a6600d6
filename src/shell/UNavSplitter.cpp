#include "shell/UNavSplitter.h"

#include "ui/ClassRegistry.h"

TNavPane::TNavPane(TComponent* AOwner) : TNavGroup(AOwner) { SetFrameStyle(navfsLowered); }

namespace UNavSplitterImpl {

// Streams may name TNavPane while the program runs: registered at start unless a class of that
// name is registered already, and unregistered at the end only when registered here.
struct TPaneRegistration {
    bool Registered = false;
    TPaneRegistration() {
        if (GetClass("TNavPane")) return;
        RegisterClass<TNavPane>("TNavPane");
        Registered = true;
    }
    ~TPaneRegistration() {
        if (Registered) UnRegisterClass("TNavPane");
    }
};
const TPaneRegistration PaneRegistration;

} // namespace UNavSplitterImpl
