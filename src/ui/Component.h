// TComponent: named objects with an owner that frees them, free notifications and the
// loading bracket.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Persistent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

LUMIVEX_EXCEPTION(EComponentError, Exception);

inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "''%s'' is not a valid component name";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";

enum TOperation : uint8_t { opInsert, opRemove };

enum TComponentStateItem : uint16_t {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4,  // never set: there is no designer
    csUpdating = 1u << 5,
};
using TComponentState = uint16_t;

class TComponent;
// Frees the component (when not null) and sets the reference to null.
template <class T>
void FreeAndNil(T*& Ref);

class TComponent : public TPersistent {
public:
    // Creates the component and inserts it into AOwner's list (AOwner may be null).
    explicit TComponent(TComponent* AOwner);
    // Sets csDestroying, tells every component that asked for free notification, frees the
    // owned components in reverse order of creation and leaves the owner's list.
    // A derived class whose Notification override must see its owned components go calls
    // Destroying() and DestroyComponents() at the start of its own destructor.
    ~TComponent() override;
    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    // The owned component named Name (compared without regard to ASCII case), or null.
    TComponent* FindComponent(std::string_view AName) const;
    int ComponentIndex() const;

    const std::string& Name() const { return FName; }
    // Raises EComponentError for an invalid identifier or a name already used under the owner.
    virtual void SetName(const std::string& NewName);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    TComponentState ComponentState() const { return FComponentState; }
    bool HasState(TComponentStateItem Item) const { return (FComponentState & Item) != 0; }

    // Takes AComponent into / out of this component's ownership.
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last created first.
    void DestroyComponents();
    // Sets csDestroying on this component and everything it owns.
    void Destroying();
    // Frees the component: BeforeDestruction, then delete. Owners free what
    // they own this way; free components through Free so BeforeDestruction runs while the
    // whole object still exists.
    void Free();
    // Called by Free before the destructors run; the default sets csDestroying.
    virtual void BeforeDestruction() { Destroying(); }

    // Asks to be told (Notification opRemove) when AComponent is freed; works both ways, so
    // AComponent is also told when this component is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The loading bracket: BeginLoading sets csLoading on the component and everything it
    // owns; EndLoading clears it and calls Loaded on each, owner first.
    void BeginLoading();
    void EndLoading();

    TPersistent* GetOwner() override { return FOwner; }

protected:
    // Told when a component is inserted into or removed from the owner chain, and when a
    // component this one asked about is freed. Overrides must call the inherited version.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called when loading ends; clears csLoading.
    virtual void Loaded();
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);
    void IncludeState(TComponentStateItem Item) { FComponentState |= Item; }
    void ExcludeState(TComponentStateItem Item) { FComponentState &= static_cast<uint16_t>(~Item); }

private:
    void InsertInto(TComponent* AComponent);
    void RemoveFrom(TComponent* AComponent);
    void NotifyAll(TComponent* AComponent, TOperation Operation);
    void RemoveNotification(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    // Counts the insertions into and removals from FComponents.
    uint64_t FComponentsChanges = 0;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    intptr_t FTag = 0;
    TComponentState FComponentState = 0;

    friend class TReader;
};

template <class T>
void FreeAndNil(T*& Ref) {
    T* Old = Ref;
    Ref = nullptr;
    if (Old) Old->Free();
}
