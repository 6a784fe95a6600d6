// Window timers.
#include "platform/win/Timers.h"

#include "platform/win/WindowRecord.h"
#include "platform/win/WindowWidget.h"

#include <algorithm>

uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT Elapse) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // A window already being destroyed gets no new timer, while KillTimer has no such test, so its
    // timers can still be stopped.
    if (!Rec || !Rec->Widget || Rec->Destroying)
        return 0;
    if (Id == 0)
        Id = 1;
    // The system's shortest timer interval.
    Rec->Widget->StartWindowTimer(Id, std::max<UINT>(Elapse, 10));
    // This is the adjusted id: Id 0 yields 1, the value KillTimer needs.
    return Id;
}

BOOL KillTimer(HWND Wnd, uintptr_t Id) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    return Rec->Widget->StopWindowTimer(Id) ? 1 : 0;
}
