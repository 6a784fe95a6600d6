// The database behind the image control's blob link: made by the SQL module (module/, built
// apart as liblumivex_sql.so beside the executable), which holds everything that calls Qt SQL,
// so the program opens Qt SQL when a data source is first used, not at its start.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>

// A column of a table, as the blob link sees it.
enum class TPixColumn : uint8_t { Missing, Blob, Other };

// One field of the record whose KeyField holds Key, on an open connection.
struct TPixRecordField {
    QString Connection, Table, KeyField;
    QVariant Key;
    QString Field;
};

class IPixDatabase {
public:
    virtual ~IPixDatabase() = default;
    // The connection is open and holds the table.
    virtual bool Active(const QString& Connection, const QString& Table) const = 0;
    virtual TPixColumn Column(const QString& Connection, const QString& Table,
                              const QString& Field) const = 0;
    // The field; nothing when it is null or there is no such record.
    virtual std::optional<QByteArray> Read(const TPixRecordField& Field) const = 0;
    // Writes Value (null when absent) into the field; false with the database's message.
    virtual bool Write(const TPixRecordField& Field, const std::optional<QByteArray>& Value,
                       std::string& Error) const = 0;
};

// The module's factory: the one database interface.
using TPixDatabaseFactory = const IPixDatabase*();
inline constexpr char SqlModuleName[] = "liblumivex_sql.so";
inline constexpr char PixDatabaseName[] = "PixDatabase";
