// Change links: a controller (an image or bitmap list) lists the links its clients register
// and tells each of them when it changes.
#pragma once

#include "buttons/KitComponent.h"

#include <vector>

class TKitBaseController;

// Created and owned by its client; the controller only lists it.
class TKitChangeLink : public TObject {
public:
    TKitChangeLink() = default;
    TKitChangeLink(const TKitChangeLink&) = delete;
    TKitChangeLink& operator=(const TKitChangeLink&) = delete;
    // Unregisters from its controller first.
    ~TKitChangeLink() override;
    const char* ClassName() const override { return "TKitChangeLink"; }

    TKitBaseController* Controller() const { return FController; }
    // Sender = the link's controller.
    TNotifyEvent OnChange;
    void NotifyLink();

private:
    TKitBaseController* FController = nullptr;
    friend class TKitBaseController;
};

class TKitBaseController : public TKitCustomComponent {
public:
    explicit TKitBaseController(TComponent* AOwner) : TKitCustomComponent(AOwner) {}
    // Unregisters every link, last first.
    ~TKitBaseController() override;
    const char* ClassName() const override { return "TKitBaseController"; }

    // Appends Link to the clients. A link already listed here stays listed once, and a link
    // registered with another controller leaves it first, so no controller keeps a link that
    // unregistering took away.
    void RegisterLink(TKitChangeLink* Link);
    // Removes Link and clears its controller.
    void UnregisterLink(TKitChangeLink* Link);
    const std::vector<TKitChangeLink*>& Clients() const { return FClients; }

    // Nothing while changes are held or while loading; else the own OnChange, then every link
    // in registration order.
    void NotifyChange() override;

private:
    std::vector<TKitChangeLink*> FClients;
};
