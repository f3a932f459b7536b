#include "TableExchange.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "Transaction.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringDecoder>

namespace {

using Kind = TableExchange::FieldKind;

const QLatin1String LineEnd("\r\n");
const QChar Comma(QLatin1Char(','));
// Looks and reads like a comma in Greek and English alike (";" would read as a
// Greek question mark), yet is not the field separator.
const QChar LowComma(0x201A);

QString travellingText(const QVariant &value)
{
    QString text = value.toString();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(Comma, LowComma);
    return text;
}

// The date that the export writes for day 0 (a free room) reads back as day 0,
// also where the short format's two-digit year would make it 30/12/1999.
bool readDate(const QString &field, double &value)
{
    if (field.trimmed() == DateValue::shortDateText(0)) {
        value = 0;
        return true;
    }
    return DateValue::parseShortDate(field, value);
}

QString unwritableDateMessage(double value, const char *table)
{
    const QString date = DateValue::toDate(value).toString(Qt::ISODate);
    return Globals::IsGreek()
        ? QStringLiteral("Η ημερομηνία %1 του πίνακα %2 δεν γράφεται στη σύντομη μορφή ημερομηνίας "
                         "του συστήματος ώστε να διαβάζεται ξανά ίδια. Δεν έγινε η εξαγωγή.").arg(date, QLatin1String(table))
        : QStringLiteral("The date %1 in table %2 cannot be written in the system's short date format "
                         "so that it reads back the same. The files were not exported.").arg(date, QLatin1String(table));
}

QString formatField(Kind kind, const QVariant &value, const char *table)
{
    switch (kind) {
    case Kind::Text:
        return travellingText(value);
    case Kind::Number:
        return QString::number(value.isNull() ? 0 : value.toInt());
    case Kind::Flag:
        return value.toDouble() != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Date: {
        const double day = value.isNull() ? 0 : value.toDouble();
        const QString text = DateValue::shortDateText(day);
        double back = -1;
        if (!readDate(text, back) || back != DateValue::wholeDays(day))
            throw AppError(unwritableDateMessage(day, table));
        return text;
    }
    }
    return QString();
}

QVariant readField(Kind kind, const QString &field)
{
    switch (kind) {
    case Kind::Text:
        return field;
    case Kind::Number: {
        bool ok = false;
        const qint32 number = field.toInt(&ok, 10);
        if (!ok || field != field.trimmed())
            throw ImportError(QStringLiteral("\"%1\" is not a whole number").arg(field));
        return number;
    }
    case Kind::Flag:
        return qint32(field == QLatin1String("TRUE") ? 1 : 0);
    case Kind::Date: {
        double day = 0;
        if (!readDate(field, day))
            throw ImportError(QStringLiteral("\"%1\" is not a date in the short date format").arg(field));
        return day;
    }
    }
    return QVariant();
}

}

const QVector<TableExchange::TableFile> &TableExchange::tables()
{
    static const QVector<TableFile> list{
        {"rooms", "Rooms.txt",
         {{"room_number", Kind::Text}, {"room_pax", Kind::Number}, {"book_pax", Kind::Number},
          {"arrival", Kind::Date}, {"departure", Kind::Date}, {"book_baby", Kind::Flag}, {"double_bed", Kind::Flag}},
         QStringLiteral("SELECT room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed "
                        "FROM rooms ORDER BY LENGTH( room_number ), room_number"),
         QStringLiteral("INSERT INTO rooms ( room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed ) "
                        "VALUES ( :room_number, :room_pax, :book_pax, :arrival, :departure, :book_baby, :double_bed )")},
        {"cleaning", "Tersolins.txt",
         {{"room_number", Kind::Text}, {"cleaning_action", Kind::Number}, {"cleaning_date", Kind::Date},
          {"cleaning_note", Kind::Text}},
         QStringLiteral("SELECT room_number, cleaning_action, cleaning_date, cleaning_note FROM cleaning ORDER BY action_id"),
         QStringLiteral("INSERT INTO cleaning ( room_number, cleaning_action, cleaning_date, cleaning_note ) "
                        "VALUES ( :room_number, :cleaning_action, :cleaning_date, :cleaning_note )")},
        {"departures", "Departures.txt",
         {{"room_number", Kind::Text}, {"departure", Kind::Date}},
         QStringLiteral("SELECT room_number, departure FROM departures"),
         QStringLiteral("INSERT INTO departures ( room_number, departure ) VALUES ( :room_number, :departure )")},
        {"archive", "Archive.txt",
         {{"room_number", Kind::Text}, {"cleaning_action", Kind::Number}, {"cleaning_date", Kind::Date}},
         QStringLiteral("SELECT room_number, cleaning_action, cleaning_date FROM archive"),
         QStringLiteral("INSERT INTO archive ( room_number, cleaning_action, cleaning_date ) "
                        "VALUES ( :room_number, :cleaning_action, :cleaning_date )")},
    };
    return list;
}

QString TableExchange::formatLine(const TableFile &file, const QVariantList &values)
{
    QStringList fields;
    for (int i = 0; i < file.fields.size(); ++i)
        fields << formatField(file.fields[i].kind, values.value(i), file.table);
    return fields.join(Comma);
}

QByteArray TableExchange::exportTable(Database &db, const TableFile &file)
{
    QByteArray bytes;
    QSqlQuery q = db.exec(file.select);
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < file.fields.size(); ++i)
            values << q.value(i);
        bytes += (formatLine(file, values) + LineEnd).toUtf8();
    }
    return bytes;
}

void TableExchange::exportFiles(Database &db)
{
    QVector<QByteArray> contents;
    for (const TableFile &file : tables())
        contents << exportTable(db, file);
    for (int i = 0; i < tables().size(); ++i) {
        const QString name = QLatin1String(tables()[i].fileName);
        QSaveFile out(name);
        if (!out.open(QIODevice::WriteOnly) || out.write(contents[i]) != contents[i].size() || !out.commit())
            throw AppError(QStringLiteral("%1: %2").arg(name, out.errorString()));
    }
}

QString TableExchange::NextField(QString &L)
{
    const int p = L.indexOf(Comma);
    if (p < 0)
        return L;
    const QString field = L.left(p);
    L = L.mid(p + 1);
    return field;
}

QVariantList TableExchange::parseLine(const TableFile &file, const QString &line)
{
    // A line short of fields would repeat its last one into the missing ones.
    if (line.count(Comma) < file.fields.size() - 1)
        throw ImportError(QStringLiteral("the line has fewer than %1 fields").arg(file.fields.size()));
    QString L = line;
    QVariantList values;
    for (const Field &field : file.fields) {
        try {
            values << readField(field.kind, NextField(L));
        } catch (const ImportError &e) {
            throw ImportError(QStringLiteral("%1: %2").arg(QLatin1String(field.column), e.message()));
        }
    }
    return values;
}

TableExchange::Rows TableExchange::parseFile(const TableFile &file, const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError(QStringLiteral("%1: not UTF-8 text").arg(QLatin1String(file.fileName)));

    Rows rows;
    int lineNumber = 0;
    auto take = [&](const QString &line) {
        ++lineNumber;
        if (line.isEmpty())
            return;
        try {
            rows << parseLine(file, line);
        } catch (const ImportError &e) {
            throw ImportError(QStringLiteral("%1, line %2, %3").arg(QLatin1String(file.fileName)).arg(lineNumber).arg(e.message()));
        }
    };
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        take(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    take(text.mid(start));
    return rows;
}

TableExchange::Contents TableExchange::readFiles()
{
    Contents contents;
    for (const TableFile &file : tables()) {
        QFile in(QLatin1String(file.fileName));
        if (!in.open(QIODevice::ReadOnly))
            throw ImportError(QStringLiteral("%1: %2").arg(QLatin1String(file.fileName), in.errorString()));
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw ImportError(QStringLiteral("%1: %2").arg(QLatin1String(file.fileName), in.errorString()));
        contents << parseFile(file, bytes);
    }
    return contents;
}

void TableExchange::replaceTables(Database &db, const Contents &contents)
{
    inTransaction(db, [&] {
        for (int t = 0; t < tables().size(); ++t) {
            const TableFile &file = tables()[t];
            // Emptied inside the transaction, so that a failure gives the rows back on MySQL too.
            db.emptyTable(file.table, Database::Emptying::Undoable);
            for (const QVariantList &row : contents.value(t)) {
                QVector<SqlParam> params;
                for (int i = 0; i < file.fields.size(); ++i)
                    params.append({file.fields[i].column, row.value(i)});
                db.execute(file.insert, params);
            }
        }
    });
}

QString TableExchange::exportedMessage()
{
    return Globals::IsGreek() ? QStringLiteral("Έγινε η εξαγωγή") : QStringLiteral("File exported");
}

QString TableExchange::importCaption()
{
    return Globals::IsGreek() ? QStringLiteral("*** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ ***")
                              : QStringLiteral("*** WARNING *** WARNING *** WARNING ***");
}

QString TableExchange::importQuestion()
{
    return Globals::IsGreek() ? QStringLiteral("Το τρέχων αρχείο θα διαγραφεί\nΝα προχωρήσω;")
                              : QStringLiteral("Current file will be deleted\nContinue?");
}

QString TableExchange::importedMessage()
{
    return Globals::IsGreek() ? QStringLiteral("Έγινε η εισαγωγή!") : QStringLiteral("File imported!");
}

QString TableExchange::notImportedMessage()
{
    return Globals::IsGreek() ? QStringLiteral("ΔΕΝ έγινε η εισαγωγή!") : QStringLiteral("File was NOT imported!");
}
