// The database side of the image control's blob link, over Qt SQL (opened at the first use,
// PixDatabase.h): a data source is one table of an open connection with a current record picked
// by a key column; a field data link names one column of it and tells the control when the
// record changes and when its field must be stored. Any Qt SQL driver works; SQLite is the
// embedded default.
#pragma once

#include "imaging/PixDatabase.h"
#include "rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

LUMIVEX_EXCEPTION(EInvalidFieldType, Exception);
LUMIVEX_EXCEPTION(EDatabaseError, Exception);

class TPixFieldDataLink;

class TPixDataSource {
public:
    TPixDataSource(const QString& ConnectionName, const QString& TableName, const QString& KeyField);
    ~TPixDataSource();
    TPixDataSource(const TPixDataSource&) = delete;
    TPixDataSource& operator=(const TPixDataSource&) = delete;

    // The connection is open and holds the table (never without the SQL module).
    bool Active() const;
    const QVariant& RecordKey() const { return FRecordKey; }
    // Moves to the record whose key column holds Key; every link hears of it.
    void SetRecordKey(const QVariant& Key);
    // Posts the current record: every modified, writable link stores its field.
    void Post();

private:
    friend class TPixFieldDataLink;
    void Attach(TPixFieldDataLink* Link);
    void Detach(TPixFieldDataLink* Link);
    TPixColumn Column(const QString& Field) const;
    TPixRecordField RecordField(const QString& Field) const;

    QString FConnectionName, FTableName, FKeyField;
    QVariant FRecordKey;
    std::vector<TPixFieldDataLink*> FLinks;
};

class TPixFieldDataLink {
public:
    TPixFieldDataLink() = default;
    ~TPixFieldDataLink();
    TPixFieldDataLink(const TPixFieldDataLink&) = delete;
    TPixFieldDataLink& operator=(const TPixFieldDataLink&) = delete;

    TPixDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TPixDataSource* Value);
    const QString& FieldName() const { return FFieldName; }
    // Raises EInvalidFieldType when the active data source has the column with a type other
    // than a blob, and EDatabaseError when it has no such column.
    void SetFieldName(const QString& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // The link names an existing column of an active data source.
    bool HasField() const;
    bool FieldIsBlob() const;
    // The field of the current record; nothing when it is null or there is no such record.
    std::optional<QByteArray> ReadField() const;
    // Writes Value (null when absent) into the field of the current record; raises
    // EDatabaseError with the database's message when the write fails.
    void WriteField(const std::optional<QByteArray>& Value);

    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;

private:
    friend class TPixDataSource;
    TPixDataSource* FDataSource = nullptr;
    QString FFieldName;
    bool FReadOnly = false, FModified = false;
};
