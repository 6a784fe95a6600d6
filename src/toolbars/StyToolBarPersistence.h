// TPersistence: where a dock panel or toolbar keeps its layout between runs (an INI file or a
// key of the registry store) and whether it does; and the one rule by which every layout store
// of the docking toolbars is opened.
#pragma once

#include "rtl/IniFiles.h"
#include "ui/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCustomControl;

enum TPersistenceLocation : uint8_t { plRegistry, plIniFile };

class TPersistence : public TPersistent {
public:
    explicit TPersistence(TCustomControl* AOwner) : FOwnerControl(AOwner) {}
    const char* ClassName() const override { return "TPersistence"; }

    // From another TPersistence: the four settings, without OnChange.
    void Assign(TPersistent* Source) override;

    // Each writer stores a different value and then calls OnChange.
    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& Value);
    const std::string& Section() const { return FSection; }
    void SetSection(const std::string& Value);
    TPersistenceLocation Location() const { return FLocation; }
    void SetLocation(TPersistenceLocation Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TCustomControl* OwnerControl() const { return FOwnerControl; }

    TNotifyEvent OnChange;

private:
    void DoChange();

    TCustomControl* FOwnerControl;
    std::string FKey;
    std::string FSection;
    TPersistenceLocation FLocation = plRegistry;
    bool FEnabled = false;
};

// The store the settings name (a TIniFile on Key, or the registry store's key Key), or null
// when they are not enabled or Key or Section is empty. It lives for one load or one save.
std::unique_ptr<TCustomIniFile> OpenLayoutStore(const TPersistence& Persistence);

// A stored position or size, read back within the 16-bit range of window coordinates so that
// nothing measuring it overflows.
int ReadStoredCoordinate(const TCustomIniFile& Store, const std::string& Section, const std::string& Ident,
                         int Default);

// Runs Save once (Saved records that it ran) when the settings are enabled. It runs as its owner
// goes, where nothing may throw: a store that cannot be written costs the state of this run and
// its error is dropped.
void SaveOnGoing(const TPersistence& Persistence, bool& Saved, const std::function<void()>& Save);
