#include "ui/OutsideModal.h"

#include "platform/win/Menu.h"
#include "ui/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>

#include <deque>
#include <utility>

namespace OutsideModalImpl {

std::deque<std::function<void()>>& Waiting() {
    static std::deque<std::function<void()>> Actions;
    return Actions;
}

bool Posted = false;
int Holds = 0;

// Whether a modal window (a form's, a message box, a system dialog) is up, or held as up.
bool ModalWindowIsUp() {
    return Holds > 0 || (Application && Application->ModalLevel() > 0) || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

// Whether the waiting work may go on: nothing modal is up but, perhaps, a menu bar's loop with only
// an item of the bar lit (its drop-down closed by Escape, or Alt pressed), which waits for the
// next key or click and shows nothing the work would act behind.
bool WorkMayGoOn() { return !ModalWindowIsUp() && !IsMenuDropped(); }

void RunWaiting() {
    Posted = false;
    if (Waiting().empty() || !WorkMayGoOn()) return;
    // The lit menu bar goes first, as when the window is brought to the front; the work runs once
    // its loop has given the event loop back (the next wait asks again).
    if (IsMenuLoopActive()) {
        EndMenu();
        return;
    }
    while (!Waiting().empty() && !SomethingModalIsUp()) {
        const std::function<void()> Action = std::move(Waiting().front());
        Waiting().pop_front();
        Action();
    }
}

// Runs the waiting actions from the event loop; the loop of a modal window posts too, and
// RunWaiting finds it still up and leaves them.
void PostRun() {
    if (Posted || Waiting().empty() || !QCoreApplication::instance()) return;
    Posted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), RunWaiting);
}

// Asks again each time the main thread's loop is about to wait: a modal window has closed by
// then, and the work its closing started (the save of Save As) is done.
void Watch() {
    static bool Watching = false;
    QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (Watching || !Dispatcher) return;
    Watching = true;
    QObject::connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, QCoreApplication::instance(), [] {
        if (!Waiting().empty() && WorkMayGoOn()) PostRun();
    });
}

}  // namespace OutsideModalImpl

bool SomethingModalIsUp() { return OutsideModalImpl::ModalWindowIsUp() || IsMenuLoopActive(); }

void RunOutsideModal(std::function<void()> Action) {
    using namespace OutsideModalImpl;
    Waiting().push_back(std::move(Action));
    Watch();
    PostRun();
}

TOutsideModalHold::TOutsideModalHold() { ++OutsideModalImpl::Holds; }

TOutsideModalHold::~TOutsideModalHold() {
    --OutsideModalImpl::Holds;
    OutsideModalImpl::PostRun();
}
