// Program entry. The window runs on Qt's X11 platform (xcb), also under XWayland, because
// floating windows are placed at screen coordinates.
#include "platform/win/Themes.h"
#include "ui/Forms.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool DisplayAvailable() {
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (Platform && *Platform) return true;  // the caller chose a platform (offscreen, xcb, ...)
    const char* Display = std::getenv("DISPLAY");
    return Display && *Display;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "Lumivex needs a graphical display, and none is available (DISPLAY is not set).\n"
                     "To run it without one, start it under a virtual X server:\n"
                     "  xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication App(argc, argv);
    QApplication::setApplicationName("Lumivex");
    Application->Initialize();
    // The desktop program draws with visual styles; the tests keep the classic look.
    SetThemeActive(true);
    TForm* MainForm = nullptr;
    Application->CreateForm(MainForm);
    MainForm->SetCaption("Lumivex 3.0");
    MainForm->SetBounds(MainForm->Left(), MainForm->Top(), 711, 561);
    Application->Run();
    return 0;
}
