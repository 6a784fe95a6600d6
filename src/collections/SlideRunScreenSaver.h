// Holding off the desktop's screen saver while a slide show runs: the freedesktop service
// org.freedesktop.ScreenSaver's Inhibit and UnInhibit calls over D-Bus. The calls are sent
// without waiting, so a desktop without the service, or a slow one, never holds up the show; a
// release that comes before the desktop answered the hold releases it as soon as it answers.
#pragma once

#include <memory>
#include <string>

class TScreenSaverInhibit {
public:
    // Calls go to the bus at BusAddress, or to the session bus when it is empty.
    explicit TScreenSaverInhibit(const std::string& BusAddress = {});
    // Releases a hold still in place.
    ~TScreenSaverInhibit();
    TScreenSaverInhibit(const TScreenSaverInhibit&) = delete;
    TScreenSaverInhibit& operator=(const TScreenSaverInhibit&) = delete;

    // Asks the desktop to hold off the screen saver for Application, giving Reason (nothing when
    // a hold is in place already).
    void Inhibit(const std::string& Application, const std::string& Reason);
    // Ends the hold (nothing when none is in place).
    void Release();

    struct TState;

private:
    std::shared_ptr<TState> FState;
};
