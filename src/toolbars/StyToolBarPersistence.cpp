/*
 * Keeps the place where a toolbar layout is stored, opens that store and guards reading and
 * saving. A setter raises OnChange only when its value really changes. Key names the INI file or
 * registry key, while Section is passed with each read.
 */
#include "toolbars/StyToolBarPersistence.h"

#include "platform/win/Registry.h"

#include <algorithm>

void TPersistence::Assign(TPersistent* Source) {
    if (auto* P = dynamic_cast<TPersistence*>(Source)) {
        // Copies the fields directly, so Assign raises no OnChange.
        FLocation = P->FLocation;
        FKey = P->FKey;
        FSection = P->FSection;
        FEnabled = P->FEnabled;
        return;
    }
    TPersistent::Assign(Source);
}

void TPersistence::SetKey(const std::string& Value) {
    if (Value == FKey) return;
    FKey = Value;
    DoChange();
}

void TPersistence::SetSection(const std::string& Value) {
    if (Value == FSection) return;
    FSection = Value;
    DoChange();
}

void TPersistence::SetLocation(TPersistenceLocation Value) {
    if (Value == FLocation) return;
    FLocation = Value;
    DoChange();
}

void TPersistence::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    DoChange();
}

void TPersistence::DoChange() {
    if (OnChange) OnChange(this);
}

std::unique_ptr<TCustomIniFile> OpenLayoutStore(const TPersistence& Persistence) {
    // Callers must expect null when storing is off or a name is empty.
    if (!Persistence.Enabled() || Persistence.Key().empty() || Persistence.Section().empty()) return nullptr;
    if (Persistence.Location() == plIniFile) return std::make_unique<TIniFile>(Persistence.Key());
    return std::make_unique<TRegistryIniFile>(Persistence.Key());
}

int ReadStoredCoordinate(const TCustomIniFile& Store, const std::string& Section, const std::string& Ident,
                         int Default) {
    constexpr int MaxCoordinate = 32767;
    // A stored 100000 comes back as 32767; Default is limited in the same way.
    return std::clamp(Store.ReadInteger(Section, Ident, Default), -MaxCoordinate, MaxCoordinate);
}

void SaveOnGoing(const TPersistence& Persistence, bool& Saved, const std::function<void()>& Save) {
    if (Saved || !Persistence.Enabled()) return;
    // Set before saving, so a nested call does not save again; a failed save is not retried.
    Saved = true;
    try {
        Save();
    } catch (...) {
    }
}
