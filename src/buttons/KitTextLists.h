// The wave list and the string list: containers whose items hold a wave sound or lines of text.
#pragma once

#include "buttons/KitContainer.h"

#include <memory>

// The items hold these through unique_ptr to incomplete types, so their constructors and
// destructors are defined in the .cpp file, where the types are complete.
class TKitWave;
class TStringList;
class TStrings;

// Item with one sound, which it creates in its constructor and owns, so Wave() has an object to
// return even while the sound is empty.
class TKitWaveListItem : public TKitListItem {
public:
    explicit TKitWaveListItem(TComponent* AOwner);
    ~TKitWaveListItem() override;
    const char* ClassName() const override { return "TKitWaveListItem"; }

    TKitWave* Wave() const { return FWave.get(); }
    void SetWave(TKitWave* Value);

    uint8_t ItemFlags() override;
    void WriteItem(TStream& Stream) override;
    void ReadItem(TStream& Stream) override;
    void ClearItem() override;
    bool IsEmptyItem() override;
    void Assign(TPersistent* Source) override;

private:
    std::unique_ptr<TKitWave> FWave;
};

class TKitWaveList : public TKitCustomContainer {
public:
    explicit TKitWaveList(TComponent* AOwner);
    const char* ClassName() const override { return "TKitWaveList"; }
    // Differs from the string list's 3, so the two kinds can be told apart.
    int ListKind() const override { return 2; }

protected:
    TKitListItem* CreateItem() override { return new TKitWaveListItem(this); }
};

// Item with lines of text. Blank lines count as data too, since only the number of lines is
// tested.
class TKitStringListItem : public TKitListItem {
public:
    explicit TKitStringListItem(TComponent* AOwner);
    ~TKitStringListItem() override;
    const char* ClassName() const override { return "TKitStringListItem"; }

    // The item's own list, not a copy: changes made through it change the item, even when reached
    // from a const item.
    TStrings* Items() const;
    // Copies the lines.
    void SetItems(const TStrings& Value);

    uint8_t ItemFlags() override;
    void WriteItem(TStream& Stream) override;
    void ReadItem(TStream& Stream) override;
    void ClearItem() override;
    bool IsEmptyItem() override;
    void Assign(TPersistent* Source) override;

private:
    std::unique_ptr<TStringList> FItems;
};

class TKitStringList : public TKitCustomContainer {
public:
    explicit TKitStringList(TComponent* AOwner);
    const char* ClassName() const override { return "TKitStringList"; }
    int ListKind() const override { return 3; }

protected:
    TKitListItem* CreateItem() override { return new TKitStringListItem(this); }
};
