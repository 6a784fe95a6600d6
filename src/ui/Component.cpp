#include "ui/Component.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace ComponentImpl {

char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

bool SameIdent(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (AsciiUpper(A[I]) != AsciiUpper(B[I])) return false;
    return true;
}

}  // namespace ComponentImpl

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    // Everyone who holds a reference to this component clears it now. Each notification
    // removes the link both ways, so walk a copy from the end.
    while (!FFreeNotifies.empty()) {
        TComponent* Other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Other->RemoveNotification(this);
        Other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) throw EListError(SListIndexError, {Index});
    return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* C : FComponents)
        if (ComponentImpl::SameIdent(C->FName, AName)) return C;
    return nullptr;
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto It = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
    return static_cast<int>(It - FOwner->FComponents.begin());
}

void TComponent::SetName(const std::string& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(SInvalidName, {NewName});
    if (FOwner) FOwner->ValidateRename(this, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
    if (NewName.empty() || ComponentImpl::SameIdent(CurName, NewName)) return;
    TComponent* Existing = FindComponent(NewName);
    if (Existing && Existing != AComponent) throw EComponentError(SDuplicateName, {NewName});
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, std::string(), AComponent->FName);
    InsertInto(AComponent);
    NotifyAll(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    NotifyAll(AComponent, opRemove);
    RemoveFrom(AComponent);
}

void TComponent::InsertInto(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    ++FComponentsChanges;
    AComponent->FOwner = this;
}

void TComponent::RemoveFrom(TComponent* AComponent) {
    auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (It != FComponents.end()) {
        FComponents.erase(It);
        ++FComponentsChanges;
    }
    AComponent->FOwner = nullptr;
}

// An insertion or removal is told to the owner and to everything the owner owns, so sibling
// references (a control's PopupMenu, a form's ActiveControl) can be cleared.
void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation) {
    Notification(AComponent, Operation);
    // The list as it was, in memory kept per nesting depth (a notification may insert or remove
    // components and so notify again): a form inserting its hundreds of components one by one
    // would otherwise allocate a copy of its growing list for each.
    thread_local std::deque<std::vector<TComponent*>> Snapshots;
    thread_local size_t Depth = 0;
    if (Depth == Snapshots.size()) Snapshots.emplace_back();
    std::vector<TComponent*>& Siblings = Snapshots[Depth];
    // assign alone would make room for exactly the list's size, that is anew for each insertion.
    if (Siblings.capacity() < FComponents.size())
        Siblings.reserve(std::max(FComponents.size(), 2 * Siblings.capacity()));
    Siblings.assign(FComponents.begin(), FComponents.end());
    struct TDepthGuard {
        size_t& Value;
        explicit TDepthGuard(size_t& AValue) : Value(AValue) { ++Value; }
        ~TDepthGuard() { --Value; }
    } Guard(Depth);
    const uint64_t Changes = FComponentsChanges;
    // A sibling that an earlier notification took out of the list hears nothing; while the list
    // is as it was, every sibling is still in it.
    for (TComponent* C : Siblings)
        if (C != AComponent && (FComponentsChanges == Changes ||
                                std::find(FComponents.begin(), FComponents.end(), C) != FComponents.end()))
            C->Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* C = FComponents.back();
        // Leave the list first (the owner and the siblings hear of the removal), then go.
        RemoveComponent(C);
        C->Free();
    }
}

void TComponent::Free() {
    BeforeDestruction();
    delete this;
}

void TComponent::Destroying() {
    if (HasState(csDestroying)) return;
    IncludeState(csDestroying);
    for (TComponent* C : FComponents) C->Destroying();
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (It != FFreeNotifies.end()) FFreeNotifies.erase(It);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveNotification(AComponent);
}

void TComponent::Loaded() { ExcludeState(csLoading); }

void TComponent::BeginLoading() {
    IncludeState(csLoading);
    for (TComponent* C : FComponents) C->BeginLoading();
}

void TComponent::EndLoading() {
    if (HasState(csLoading)) Loaded();
    std::vector<TComponent*> Owned = FComponents;
    for (TComponent* C : Owned) C->EndLoading();
}
