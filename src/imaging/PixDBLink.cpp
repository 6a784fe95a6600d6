/*
 * Ties picture fields to a database table through the SQL module, which is looked up at run time.
 * A data source holds the connection, table and current record key, and the links attached to it
 * add a field name. A new record key calls the links' OnDataChange, and Post calls OnUpdateData on
 * modified, writable links; ReadField and WriteField then work on the current record. Source and
 * links point at each other, so both destructors undo the connection.
 */
#include "imaging/PixDBLink.h"

#include "rtl/LateLibrary.h"

#include <algorithm>

namespace PixDBLinkImpl {

// The SQL module's database, looked for once; null when the module cannot be opened.
const IPixDatabase* Database() {
    // A null result is kept too, so a failed lookup is not repeated.
    static const IPixDatabase* Loaded =
        LateLibrary::ModuleObject<TPixDatabaseFactory>(SqlModuleName, PixDatabaseName);
    return Loaded;
}

}  // namespace PixDBLinkImpl

// ---- TPixDataSource ----

TPixDataSource::TPixDataSource(const QString& ConnectionName, const QString& TableName, const QString& KeyField)
    : FConnectionName(ConnectionName), FTableName(TableName), FKeyField(KeyField) {}

TPixDataSource::~TPixDataSource() {
    // Links may outlive the source; a pointer left set would make their destructor call Detach on
    // a destroyed object.
    for (TPixFieldDataLink* Link : FLinks) Link->FDataSource = nullptr;
}

bool TPixDataSource::Active() const {
    return PixDBLinkImpl::Database() && PixDBLinkImpl::Database()->Active(FConnectionName, FTableName);
}

// Asked of an active data source only, so the module is there.
TPixColumn TPixDataSource::Column(const QString& Field) const {
    return PixDBLinkImpl::Database()->Column(FConnectionName, FTableName, Field);
}

TPixRecordField TPixDataSource::RecordField(const QString& Field) const {
    return {FConnectionName, FTableName, FKeyField, FRecordKey, Field};
}

void TPixDataSource::SetRecordKey(const QVariant& Key) {
    FRecordKey = Key;
    // The loop walks a copy because a handler that attaches or detaches a link changes FLinks,
    // which would invalidate the iteration.
    const std::vector<TPixFieldDataLink*> Links = FLinks;
    for (TPixFieldDataLink* Link : Links)
        if (Link->OnDataChange) Link->OnDataChange();
}

void TPixDataSource::Post() {
    const std::vector<TPixFieldDataLink*> Links = FLinks;
    for (TPixFieldDataLink* Link : Links)
        if (Link->FModified && !Link->FReadOnly && Link->OnUpdateData) Link->OnUpdateData();
}

void TPixDataSource::Attach(TPixFieldDataLink* Link) { FLinks.push_back(Link); }

void TPixDataSource::Detach(TPixFieldDataLink* Link) { std::erase(FLinks, Link); }

// ---- TPixFieldDataLink ----

TPixFieldDataLink::~TPixFieldDataLink() { SetDataSource(nullptr); }

void TPixFieldDataLink::SetDataSource(TPixDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) FDataSource->Detach(this);
    FDataSource = Value;
    if (FDataSource) FDataSource->Attach(this);
}

void TPixFieldDataLink::SetFieldName(const QString& Value) {
    // Without an active source the name is stored unchecked and HasField tests it on each use. A
    // throw below leaves the old name in place.
    if (!Value.isEmpty() && FDataSource && FDataSource->Active()) {
        const TPixColumn Column = FDataSource->Column(Value);
        if (Column == TPixColumn::Missing) throw EDatabaseError("Field '" + Value.toStdString() + "' not found");
        if (Column != TPixColumn::Blob)
            throw EInvalidFieldType("TPixImage.DataField can only be connected to columns of type Blob");
    }
    FFieldName = Value;
}

bool TPixFieldDataLink::HasField() const {
    // Active must be tested before Column, which uses the database pointer without a null check.
    if (FFieldName.isEmpty() || !FDataSource || !FDataSource->Active()) return false;
    return FDataSource->Column(FFieldName) != TPixColumn::Missing;
}

bool TPixFieldDataLink::FieldIsBlob() const {
    if (!HasField()) return false;
    return FDataSource->Column(FFieldName) == TPixColumn::Blob;
}

std::optional<QByteArray> TPixFieldDataLink::ReadField() const {
    if (!HasField()) return std::nullopt;
    return PixDBLinkImpl::Database()->Read(FDataSource->RecordField(FFieldName));
}

void TPixFieldDataLink::WriteField(const std::optional<QByteArray>& Value) {
    // Without a usable field the call returns quietly; only a write that the database reports as
    // failed throws.
    if (!HasField()) return;
    std::string Error;
    if (!PixDBLinkImpl::Database()->Write(FDataSource->RecordField(FFieldName), Value, Error))
        throw EDatabaseError(Error);
}
