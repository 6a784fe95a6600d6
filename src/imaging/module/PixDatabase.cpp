// The SQL module's database: Qt SQL's connections, by name, as the blob link uses them.
#include "imaging/PixDatabase.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PixDatabaseImpl {

// Table and column names cannot be bound as query values, so the driver quotes them in its own
// dialect.
QString Identifier(const QSqlDatabase& Db, const QString& Name, QSqlDriver::IdentifierType Type) {
    return Db.driver()->escapeIdentifier(Name, Type);
}

// The false argument keeps Qt from opening a closed connection as a side effect of looking it up.
QSqlDatabase Database(const QString& Connection) {
    return QSqlDatabase::database(Connection, false);
}

// The query of Text, whose %1, %2 and %3 are the field's column, table and key column.
QSqlQuery Prepared(const QSqlDatabase& Db, const QString& Text, const TPixRecordField& F) {
    QSqlQuery Query(Db);
    // The three-argument form of arg replaces all the markers in one pass, so a name that itself
    // contains %2 is not expanded again.
    Query.prepare(Text.arg(Identifier(Db, F.Field, QSqlDriver::FieldName),
                           Identifier(Db, F.Table, QSqlDriver::TableName),
                           Identifier(Db, F.KeyField, QSqlDriver::FieldName)));
    return Query;
}

class TPixDatabase : public IPixDatabase {
public:
    bool Active(const QString& Connection, const QString& Table) const override {
        const QSqlDatabase Db = Database(Connection);
        // Qt gives an empty record for a table it cannot find, so an open connection without that
        // table is not active.
        return Db.isOpen() && !Db.record(Table).isEmpty();
    }

    TPixColumn Column(const QString& Connection, const QString& Table, const QString& Field) const override {
        const QSqlRecord Record = Database(Connection).record(Table);
        const int Index = Record.indexOf(Field);
        // A closed connection or an unknown table gives an empty record and also ends here as
        // Missing.
        if (Index < 0) return TPixColumn::Missing;
        return Record.field(Index).metaType().id() == QMetaType::QByteArray ? TPixColumn::Blob
                                                                            : TPixColumn::Other;
    }

    std::optional<QByteArray> Read(const TPixRecordField& F) const override {
        QSqlQuery Query =
            Prepared(Database(F.Connection), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?"), F);
        Query.addBindValue(F.Key);
        // A failed query, a key without a row and a NULL column all give nullopt; the caller
        // cannot tell them apart. Only the first matching row is read.
        if (!Query.exec() || !Query.next() || Query.value(0).isNull()) return std::nullopt;
        return Query.value(0).toByteArray();
    }

    bool Write(const TPixRecordField& F, const std::optional<QByteArray>& Value,
               std::string& Error) const override {
        QSqlQuery Query =
            Prepared(Database(F.Connection), QStringLiteral("UPDATE %2 SET %1 = ? WHERE %3 = ?"), F);
        // The values bind by position, so the blob comes before the key, as in the statement. An
        // absent Value becomes a typed null, which stores NULL.
        Query.addBindValue(Value ? QVariant(*Value) : QVariant(QMetaType(QMetaType::QByteArray)));
        Query.addBindValue(F.Key);
        // True means the statement ran; a key that matches no row also gives true. Error is
        // written only on failure.
        if (Query.exec()) return true;
        Error = Query.lastError().text().toStdString();
        return false;
    }
};

} // namespace PixDatabaseImpl

// C linkage and default visibility keep the name plain and exported for lookup in the module. The
// object is built on the first call and shared by all callers, who must not delete it.
extern "C" __attribute__((visibility("default"))) const IPixDatabase* PixDatabase() {
    static const PixDatabaseImpl::TPixDatabase Database;
    return &Database;
}
