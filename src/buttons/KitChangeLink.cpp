/*
 * Ties controllers to the links that listen to them. The controller's list and the link's back
 * pointer change together, and both destructors undo the tie, so neither side keeps a pointer to a
 * destroyed partner.
 */
#include "buttons/KitChangeLink.h"

#include <algorithm>

TKitChangeLink::~TKitChangeLink() {
    if (FController) FController->UnregisterLink(this);
}

void TKitChangeLink::NotifyLink() {
    if (OnChange) OnChange(FController);
}

TKitBaseController::~TKitBaseController() {
    while (!FClients.empty()) UnregisterLink(FClients.back());
}

void TKitBaseController::RegisterLink(TKitChangeLink* Link) {
    if (!Link || Link->FController == this) return;
    if (Link->FController) Link->FController->UnregisterLink(Link);
    Link->FController = this;
    FClients.push_back(Link);
}

void TKitBaseController::UnregisterLink(TKitChangeLink* Link) {
    auto It = std::find(FClients.begin(), FClients.end(), Link);
    // A link that is not listed here keeps its controller, which may be another one.
    if (It == FClients.end()) return;
    FClients.erase(It);
    Link->FController = nullptr;
}

void TKitBaseController::NotifyChange() {
    // The base call checks the hold only for its own event, so the links need this test.
    if (ChangesHeld() || HasState(csLoading)) return;
    TKitCustomComponent::NotifyChange();
    // A link's handler may unregister links: walk a copy and skip those that left.
    const auto Links = FClients;
    for (TKitChangeLink* Link : Links)
        if (std::find(FClients.begin(), FClients.end(), Link) != FClients.end()) Link->NotifyLink();
}
