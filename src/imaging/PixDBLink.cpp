#include "imaging/PixDBLink.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

QString Identifier(const QSqlDatabase& Db, const QString& Name, QSqlDriver::IdentifierType Type) {
    return Db.driver()->escapeIdentifier(Name, Type);
}

}  // namespace

// ---- TPixDataSource ----

TPixDataSource::TPixDataSource(const QString& ConnectionName, const QString& TableName, const QString& KeyField)
    : FConnectionName(ConnectionName), FTableName(TableName), FKeyField(KeyField) {}

TPixDataSource::~TPixDataSource() {
    for (TPixFieldDataLink* Link : FLinks) Link->FDataSource = nullptr;
}

QSqlDatabase TPixDataSource::Database() const { return QSqlDatabase::database(FConnectionName, false); }

QSqlRecord TPixDataSource::Columns() const { return Database().record(FTableName); }

bool TPixDataSource::Active() const { return Database().isOpen() && !Columns().isEmpty(); }

void TPixDataSource::SetRecordKey(const QVariant& Key) {
    FRecordKey = Key;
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
    if (!Value.isEmpty() && FDataSource && FDataSource->Active()) {
        const QSqlRecord Record = FDataSource->Columns();
        const int Index = Record.indexOf(Value);
        if (Index < 0) throw EDatabaseError("Field '" + Value.toStdString() + "' not found");
        if (Record.field(Index).metaType().id() != QMetaType::QByteArray)
            throw EInvalidFieldType("TPixImage.DataField can only be connected to columns of type Blob");
    }
    FFieldName = Value;
}

bool TPixFieldDataLink::HasField() const {
    if (FFieldName.isEmpty() || !FDataSource || !FDataSource->Active()) return false;
    return FDataSource->Columns().indexOf(FFieldName) >= 0;
}

bool TPixFieldDataLink::FieldIsBlob() const {
    if (!HasField()) return false;
    return FDataSource->Columns().field(FFieldName).metaType().id() == QMetaType::QByteArray;
}

std::optional<QByteArray> TPixFieldDataLink::ReadField() const {
    if (!HasField()) return std::nullopt;
    const QSqlDatabase Db = FDataSource->Database();
    QSqlQuery Query(Db);
    Query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(Identifier(Db, FFieldName, QSqlDriver::FieldName),
                           Identifier(Db, FDataSource->FTableName, QSqlDriver::TableName),
                           Identifier(Db, FDataSource->FKeyField, QSqlDriver::FieldName)));
    Query.addBindValue(FDataSource->FRecordKey);
    if (!Query.exec() || !Query.next() || Query.value(0).isNull()) return std::nullopt;
    return Query.value(0).toByteArray();
}

void TPixFieldDataLink::WriteField(const std::optional<QByteArray>& Value) {
    if (!HasField()) return;
    const QSqlDatabase Db = FDataSource->Database();
    QSqlQuery Query(Db);
    Query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(Identifier(Db, FDataSource->FTableName, QSqlDriver::TableName),
                           Identifier(Db, FFieldName, QSqlDriver::FieldName),
                           Identifier(Db, FDataSource->FKeyField, QSqlDriver::FieldName)));
    Query.addBindValue(Value ? QVariant(*Value) : QVariant(QMetaType(QMetaType::QByteArray)));
    Query.addBindValue(FDataSource->FRecordKey);
    if (!Query.exec()) throw EDatabaseError(Query.lastError().text().toStdString());
}
