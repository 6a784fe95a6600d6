/*
 * Holds the desktop's screen saver off through D-Bus and lets it go again. The request does not
 * wait: its answer arrives later with a cookie, which must be handed back to end the hold. Held
 * says what the caller wants, Asking that an answer is outstanding, and Cookie what the desktop
 * has granted. The answer's handler brings the three together, and shares ownership of the state
 * so that it can still do so after the object is gone.
 */
#include "collections/SlideRunScreenSaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

const char* const Service = "org.freedesktop.ScreenSaver";
const char* const Path = "/org/freedesktop/ScreenSaver";
const char* const Interface = "org.freedesktop.ScreenSaver";

QDBusConnection ConnectTo(const std::string& Address) {
    if (Address.empty()) return QDBusConnection::sessionBus();
    const QString A = QString::fromStdString(Address);
    // The address is part of the connection's name, so different addresses do not share one
    // connection.
    return QDBusConnection::connectToBus(A, QStringLiteral("lumivex-screensaver ") + A);
}

}  // namespace

struct TScreenSaverInhibit::TState {
    explicit TState(QDBusConnection B) : Bus(std::move(B)) {}
    QDBusConnection Bus;
    bool Held = false;                // a hold was asked for and not released
    bool Asking = false;              // the desktop has not answered the hold yet
    std::optional<uint32_t> Cookie;  // the desktop's number for the hold in place

    // Sends without waiting for an answer, so a refusal by the desktop goes unnoticed here.
    void UnInhibit(uint32_t Number) {
        QDBusMessage Call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
        Call << Number;
        Bus.send(Call);
    }
};

TScreenSaverInhibit::TScreenSaverInhibit(const std::string& BusAddress)
    : FState(std::make_shared<TState>(ConnectTo(BusAddress))) {}

TScreenSaverInhibit::~TScreenSaverInhibit() { Release(); }

void TScreenSaverInhibit::Inhibit(const std::string& Application, const std::string& Reason) {
    // Without the bus (no desktop session) there is no screen saver to hold off.
    if (FState->Held || !FState->Bus.isConnected()) return;
    FState->Held = true;
    // Inhibit, Release and Inhibit again before the first answer send one request only: its cookie
    // serves the second hold, whose own Application and Reason are not sent.
    if (FState->Asking) return;  // the answer still on its way holds it
    QDBusMessage Call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    Call << QString::fromStdString(Application) << QString::fromStdString(Reason);
    FState->Asking = true;
    auto* Watcher = new QDBusPendingCallWatcher(FState->Bus.asyncCall(Call));
    QObject::connect(Watcher, &QDBusPendingCallWatcher::finished, Watcher,
                     [State = FState](QDBusPendingCallWatcher* W) {
                         State->Asking = false;
                         const QDBusPendingReply<uint32_t> Reply = *W;
                         // Deleted later because the watcher is still emitting the signal that
                         // runs this handler.
                         W->deleteLater();
                         if (Reply.isError()) {
                             // Clearing Held lets a later Inhibit ask again; left set, it would
                             // return at once.
                             State->Held = false;
                             return;
                         }
                         // If Release came while the answer was under way, it had no cookie to
                         // give back, so the new hold is ended here.
                         if (State->Held) State->Cookie = Reply.value();
                         else State->UnInhibit(Reply.value());
                     });
}

void TScreenSaverInhibit::Release() {
    if (!FState->Held) return;
    FState->Held = false;
    // The exchange empties Cookie as it reads it, so a cookie is given back once. Without one, the
    // answer's handler does the releasing.
    if (FState->Cookie) FState->UnInhibit(*std::exchange(FState->Cookie, std::nullopt));
}
