#include "TableExchange.h"
#include "ArchiveTable.h"
#include "BatchInsert.h"
#include "CleaningTable.h"
#include "Database.h"
#include "DateValue.h"
#include "Departures.h"
#include "ExchangeLock.h"
#include "Globals.h"
#include "RoomsTable.h"
#include "StagedFile.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
bool readDate(const QString &field, const QString &dayZero, double &value)
{
    if (field.trimmed() == dayZero) {
        value = 0;
        return true;
    }
    return DateValue::parseShortDate(field, value);
}

// Far beyond any year that a date format writes; keeps the conversion to a
// calendar day away from counts that no date can hold.
const double LargestDayCount = 3e6;

// The message names the row's room (every table's first field).
QString unwritableDateMessage(double value, const char *table, const QVariant &room)
{
    const bool calendarDay = std::isfinite(value) && std::abs(value) < LargestDayCount && DateValue::toDate(value).isValid();
    const QString date = calendarDay ? DateValue::toDate(value).toString(Qt::ISODate) : QString::number(value, 'g', 15);
    return Globals::IsGreek()
        ? QStringLiteral("Η ημερομηνία %1 του δωματίου %3 στον πίνακα %2 δεν γράφεται στη σύντομη μορφή ημερομηνίας "
                         "του συστήματος ώστε να διαβάζεται ξανά ίδια. Δεν έγινε η εξαγωγή.")
              .arg(date, QLatin1String(table), room.toString())
        : QStringLiteral("The date %1 of room %3 in table %2 cannot be written in the system's short date format "
                         "so that it reads back the same. The files were not exported.")
              .arg(date, QLatin1String(table), room.toString());
}

// Writes the lines of the files. Dates repeat over thousands of rows, so each
// day is formatted and checked once.
class LineWriter {
public:
    // The fields of one line, value(i) giving field i, without the line end.
    template <typename Value>
    void appendLine(QString &out, const TableExchange::TableFile &file, const Value &value)
    {
        const QVariant room = value(0);   // the first field, named by a date that cannot be written
        for (int i = 0; i < file.fields.size(); ++i) {
            if (i > 0)
                out += Comma;
            append(out, file.fields[i].kind, i == 0 ? room : value(i), file.table, room);
        }
    }

    void append(QString &out, Kind kind, const QVariant &value, const char *table, const QVariant &room)
    {
        switch (kind) {
        case Kind::Text: {
            const QString text = value.toString();
            const bool plain = !text.contains(Comma) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
            out += plain ? text : travellingText(value);
            return;
        }
        case Kind::Number:
            out += QString::number(value.isNull() ? 0 : value.toInt());
            return;
        case Kind::Flag:
            out += value.toDouble() != 0 ? QLatin1String("TRUE") : QLatin1String("FALSE");
            return;
        case Kind::Date:
            out += dateText(value.isNull() ? 0 : value.toDouble(), table, room);
            return;
        }
    }

private:
    const QString &dateText(double day, const char *table, const QVariant &room)
    {
        if (!std::isfinite(day) || std::abs(day) >= LargestDayCount)
            throw AppError(unwritableDateMessage(day, table, room));
        const qint64 whole = DateValue::wholeDays(day);
        auto it = m_dates.constFind(whole);
        if (it != m_dates.constEnd())
            return it.value();
        const QString text = DateValue::shortDateText(day);
        double back = -1;
        if (!DateValue::toDate(day).isValid() || !readDate(text, m_dayZero, back) || back != whole)
            throw AppError(unwritableDateMessage(day, table, room));
        return m_dates.insert(whole, text).value();
    }

    const QString m_dayZero = DateValue::shortDateText(0);
    QHash<qint64, QString> m_dates;
};

// Reads the fields of the lines; a date text is read once per file.
class LineReader {
public:
    QVariant read(Kind kind, const QString &field)
    {
        switch (kind) {
        case Kind::Text:
            return field;
        case Kind::Number: {
            bool ok = false;
            const qint32 number = field.toInt(&ok, 10);
            if (!ok || field.front().isSpace() || field.back().isSpace())
                throw ImportError(Globals::IsGreek() ? QStringLiteral("το \"%1\" δεν είναι ακέραιος αριθμός").arg(field)
                                                     : QStringLiteral("\"%1\" is not a whole number").arg(field));
            return number;
        }
        case Kind::Flag:
            return qint32(field == QLatin1String("TRUE") ? 1 : 0);
        case Kind::Date: {
            auto it = m_dates.constFind(field);
            if (it != m_dates.constEnd())
                return it.value();
            double day = 0;
            if (!readDate(field, m_dayZero, day))
                throw ImportError(Globals::IsGreek()
                                      ? QStringLiteral("το \"%1\" δεν είναι ημερομηνία στη σύντομη μορφή ημερομηνίας του συστήματος").arg(field)
                                      : QStringLiteral("\"%1\" is not a date in the system's short date format").arg(field));
            m_dates.insert(field, day);
            return day;
        }
        }
        return QVariant();
    }

    QVariantList line(const TableExchange::TableFile &file, const QString &line)
    {
        // A line short of fields would repeat its last one into the missing ones.
        if (line.count(Comma) < file.fields.size() - 1)
            throw ImportError(Globals::IsGreek() ? QStringLiteral("η γραμμή έχει λιγότερα από %1 πεδία").arg(file.fields.size())
                                                 : QStringLiteral("the line has fewer than %1 fields").arg(file.fields.size()));
        QString L = line;
        QVariantList values;
        values.reserve(file.fields.size());
        for (const TableExchange::Field &field : file.fields) {
            try {
                values << read(field.kind, TableExchange::NextField(L));
            } catch (const ImportError &e) {
                throw ImportError(QStringLiteral("%1: %2").arg(QLatin1String(field.column), e.message()));
            }
        }
        return values;
    }

private:
    const QString m_dayZero = DateValue::shortDateText(0);
    QHash<QString, double> m_dates;
};

// The whole of a file of the import. Only a regular file is read: a pipe of
// that name would keep the program waiting for a writer for good.
QByteArray readRegularFile(const QString &name)
{
    const auto failed = [&](const QString &why) { return ImportError(QStringLiteral("%1: %2").arg(name, why)); };
    QFile in;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw failed(QString::fromLocal8Bit(std::strerror(error)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw failed(Globals::IsGreek() ? QStringLiteral("δεν είναι κανονικό αρχείο") : QStringLiteral("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw failed(in.errorString());
    }
#else
    in.setFileName(name);
    if (!in.open(QIODevice::ReadOnly))
        throw failed(in.errorString());
#endif
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw failed(in.errorString());
    return bytes;
}

QStringList columnsOf(const TableExchange::TableFile &file)
{
    QStringList columns;
    for (const TableExchange::Field &field : file.fields)
        columns << QLatin1String(field.column);
    return columns;
}

// Why the export or import cannot have the folder.
QString lockRefusal(const ExchangeLock &lock, ExchangeLock::Outcome outcome)
{
    switch (outcome) {
    case ExchangeLock::Outcome::Held:
        break;
    case ExchangeLock::Outcome::InUse:
        return TableExchange::folderInUseMessage(lock.folder(), lock.otherHost());
    case ExchangeLock::Outcome::Mixed:
        return TableExchange::mixedFilesMessage(lock.folder(), lock.filesUnknown());
    case ExchangeLock::Outcome::Stuck:
        return TableExchange::markerStuckMessage(lock.folder(), lock.otherHost(), lock.errorString());
    case ExchangeLock::Outcome::NotAFile:
        return TableExchange::markerNotAFileMessage(lock.folder());
    case ExchangeLock::Outcome::Unreadable:
        return TableExchange::markerUnreadableMessage(lock.folder(), lock.errorString());
    case ExchangeLock::Outcome::Failed:
        break;
    }
    return QStringLiteral("%1: %2").arg(QLatin1String(ExchangeLock::FileName), lock.errorString());
}

std::function<void(int)> &afterReading()
{
    static std::function<void(int)> hook;
    return hook;
}

// Which file each of the four names holds (a missing one: none).
QVector<FileIdentity> importIdentities()
{
    QVector<FileIdentity> all;
    for (const TableExchange::TableFile &file : TableExchange::tables()) {
        FileIdentity identity;
        FileIdentity::of(QLatin1String(file.fileName), identity);
        all << identity;
    }
    return all;
}

// Reports progress every so many rows: often enough to keep the window painted.
const int RowsPerStep = 1000;

// The rows that a file's bytes give: its lines that are not empty.
int rowCount(const QByteArray &bytes)
{
    int rows = 0;
    bool inLine = false;
    for (const char c : bytes) {
        const bool lineEnd = c == '\r' || c == '\n';
        rows += lineEnd && inLine;
        inLine = !lineEnd;
    }
    return rows + inLine;
}

// A later part of a work whose progress is under way: its counts go on from
// those before it, and it neither begins nor ends the work.
class LaterPart : public Progress {
public:
    LaterPart(ProgressScope &whole, int before) : m_whole(whole), m_before(before) {}
    void begin(const QString &, int) override {}
    void advance(int done) override { m_whole.advance(m_before + done); }
    void end() override {}

private:
    ProgressScope &m_whole;
    int m_before;
};

}

const QVector<TableExchange::TableFile> &TableExchange::tables()
{
    static const QVector<TableFile> list{
        {"rooms", "Rooms.txt", {{"room_number", Kind::Text}, {"room_pax", Kind::Number}, {"book_pax", Kind::Number}, {"arrival", Kind::Date}, {"departure", Kind::Date}, {"book_baby", Kind::Flag}, {"double_bed", Kind::Flag}}, [](Database &db) { return RoomsTable(db).exportRows(); }},
        {"cleaning", "Tersolins.txt", {{"room_number", Kind::Text}, {"cleaning_action", Kind::Number}, {"cleaning_date", Kind::Date}, {"cleaning_note", Kind::Text}}, [](Database &db) { return CleaningTable(db).exportRows(); }},
        {"departures", "Departures.txt", {{"room_number", Kind::Text}, {"departure", Kind::Date}}, [](Database &db) { return Departures::exportRows(db); }},
        {"archive", "Archive.txt", {{"room_number", Kind::Text}, {"cleaning_action", Kind::Number}, {"cleaning_date", Kind::Date}}, [](Database &db) { return ArchiveTable(db).exportRows(); }},
    };
    return list;
}

QString TableExchange::formatLine(const TableFile &file, const QVariantList &values)
{
    LineWriter writer;
    QString line;
    writer.appendLine(line, file, [&](int i) { return values.value(i); });
    return line;
}

QByteArray TableExchange::exportTable(Database &db, const TableFile &file, const std::function<void()> &everyStep)
{
    LineWriter writer;
    QString text;
    QSqlQuery q = file.readAll(db);
    for (int row = 1; q.next(); ++row) {
        writer.appendLine(text, file, [&](int i) { return q.value(i); });
        text += LineEnd;
        if (row % RowsPerStep == 0 && everyStep)
            everyStep();
    }
    return text.toUtf8();
}

void TableExchange::exportFiles(Database &db, Progress &progress)
{
    // Another desk's export or import of this folder is waited for briefly:
    // files from two exports must not meet.
    ExchangeLock lock(QDir::currentPath(), ExchangeLock::Kind::Export);
    const ExchangeLock::Outcome outcome = lock.acquire();
    if (outcome != ExchangeLock::Outcome::Held)
        throw AppError(lockRefusal(lock, outcome));

    // Steps: the four tables read, then the four files written.
    const int steps = tables().size() + 1;
    ProgressScope scope(progress, exportProgressText(), steps);
    // One state of the database: the four tables are read in one transaction,
    // so that a stay another desk moves meanwhile (a departure processed, a
    // booking changed) is in every file as it was or in every file as it is.
    QVector<QByteArray> contents;
    inTransaction(db, [&] {
        contents.clear();
        for (const TableFile &file : tables()) {
            const int done = contents.size();
            contents << exportTable(db, file, [&] { scope.advance(done); });
            scope.advance(contents.size());
        }
    });

    // Each file goes to a temporary file of its own beside it; the four replace
    // the old files only once all four are written and on the disk, so that a
    // full disk or a failing write leaves the old files as they were, and the
    // renames follow each other at once. The temporaries of a failed export go
    // with their objects.
    std::vector<std::unique_ptr<StagedFile>> outs;
    for (int i = 0; i < tables().size(); ++i) {
        outs.push_back(std::make_unique<StagedFile>(QLatin1String(tables()[i].fileName), TempName::Export));
        StagedFile &out = *outs.back();
        if (!out.open() || !out.write(contents[i]) || !out.sync())
            throw AppError(QStringLiteral("%1: %2").arg(QLatin1String(tables()[i].fileName), out.errorString()));
    }
    scope.advance(steps);
    // A rename can still fail (a file in use, read-only for this user, immutable):
    // every old file is kept under a temporary name until all four new ones are
    // in place, and put back when one cannot be replaced, so that the four files
    // always come from one export. The kept names go with their objects.
    for (int i = 0; i < tables().size(); ++i)
        if (!outs[i]->keepOld())
            throw AppError(QStringLiteral("%1: %2").arg(QLatin1String(tables()[i].fileName), outs[i]->errorString()));
    // The marker records the four files before the first rename: the import
    // then tells the files of an export killed between its renames from those
    // of one that replaced none or all, and from files put there later.
    QVector<ExchangeLock::Placed> placing;
    for (int i = 0; i < tables().size(); ++i) {
        FileIdentity written;
        if (!outs[i]->identity(written))
            throw AppError(QStringLiteral("%1: %2").arg(QLatin1String(tables()[i].fileName), outs[i]->errorString()));
        placing << ExchangeLock::Placed{QString(), QLatin1String(tables()[i].fileName), written};
    }
    if (!lock.recordPlacing(placing))
        throw AppError(QStringLiteral("%1: %2").arg(QLatin1String(ExchangeLock::FileName), lock.errorString()));
    // Each rename only while the marker is still this export's: a desk that
    // was frozen for long may have been judged gone by another.
    for (int i = 0; i < tables().size(); ++i) {
        const bool held = lock.stillHeld();
        if (held && outs[i]->commit())
            continue;
        const QString reason = held ? outs[i]->errorString() : folderTakenReason();
        QStringList notPutBack;
        for (int j = 0; j < i; ++j)
            if (!outs[j]->undo()) {
                const QString kept = outs[j]->keptFile();
                notPutBack << notPutBackText(QLatin1String(tables()[j].fileName), outs[j]->errorString(), kept);
                // Where the folder took no other name, the old file stays
                // under a temporary name, which the clean-up must not take.
                if (TempName::isLeftover(QFileInfo(kept).fileName()))
                    lock.keepForUser(kept);
            }
        // The marker stays while the files mix two exports: the import refuses them.
        throw AppError(notReplacedMessage(QLatin1String(tables()[i].fileName), reason, notPutBack));
    }
}

void TableExchange::setAfterReadingHook(std::function<void(int)> hook)
{
    afterReading() = std::move(hook);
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
    return LineReader().line(file, line);
}

TableExchange::Rows TableExchange::parseFile(const TableFile &file, const QByteArray &bytes, const std::function<void(int)> &everyStep)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError((Globals::IsGreek() ? QStringLiteral("%1: δεν είναι κείμενο UTF-8") : QStringLiteral("%1: not UTF-8 text"))
                              .arg(QLatin1String(file.fileName)));

    Rows rows;
    LineReader reader;
    int lineNumber = 0;
    auto take = [&](const QString &line) {
        ++lineNumber;
        if (line.isEmpty())
            return;
        try {
            rows << reader.line(file, line);
            if (rows.size() % RowsPerStep == 0 && everyStep)
                everyStep(int(rows.size()));
        } catch (const ImportError &e) {
            throw ImportError((Globals::IsGreek() ? QStringLiteral("%1, γραμμή %2, %3") : QStringLiteral("%1, line %2, %3"))
                                  .arg(QLatin1String(file.fileName))
                                  .arg(lineNumber)
                                  .arg(e.message()));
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

void TableExchange::importFiles(Database &db, Progress &progress)
{
    QVector<QByteArray> bytes;
    int lines = 0;
    {
        // The four files are read while no export of another desk writes them.
        ExchangeLock lock(QDir::currentPath(), ExchangeLock::Kind::Import);
        const ExchangeLock::Outcome outcome = lock.acquire();
        if (outcome != ExchangeLock::Outcome::Held)
            throw ImportError(lockRefusal(lock, outcome));
        // An import without a marker of its own (a folder it cannot write) is
        // not kept apart from another desk's export, which may start and end
        // between the first file read and the last: the files must be the
        // same ones after the reading as before it.
        const QVector<FileIdentity> before = importIdentities();
        for (int t = 0; t < tables().size(); ++t) {
            bytes << readRegularFile(QLatin1String(tables()[t].fileName));
            lines += rowCount(bytes.last());
            if (afterReading())
                afterReading()(t);
        }
        if (!lock.stillHeld() || importIdentities() != before)
            throw ImportError(folderInUseMessage(lock.folder(), QString()));
    }
    // Reading a million lines takes seconds: the progress shows from here.
    ProgressScope scope(progress, importProgressText(), 2 * lines);
    Contents contents;
    int read = 0;
    for (int t = 0; t < tables().size(); ++t) {
        contents << parseFile(tables()[t], bytes[t], [&](int rows) { scope.advance(read + rows); });
        read += contents.last().size();
        bytes[t].clear();
    }
    scope.advance(read);
    LaterPart writing(scope, read);
    replaceTables(db, contents, writing);
}

void TableExchange::replaceTables(Database &db, const Contents &contents, Progress &progress)
{
    int steps = 0;
    for (const Rows &rows : contents)
        steps += rows.size();
    ProgressScope scope(progress, importProgressText(), steps);
    int done = 0;
    inTransaction(db, [&] {
        done = 0;
        for (int t = 0; t < tables().size(); ++t) {
            const TableFile &file = tables()[t];
            // Emptied inside the transaction, so that a failure gives the rows back on MySQL too.
            db.emptyTable(file.table, Database::Emptying::Undoable);
            BatchInsert insert(db, file.table, columnsOf(file));
            for (const QVariantList &row : contents.value(t)) {
                insert.add(row);
                if (++done % RowsPerStep == 0)
                    scope.advance(done);
            }
            insert.finish();
        }
    });
    scope.advance(steps);
}

QString TableExchange::notReplacedMessage(const QString &file, const QString &reason, const QStringList &notPutBack)
{
    const bool greek = Globals::IsGreek();
    if (notPutBack.isEmpty())
        return greek ? QStringLiteral("Το αρχείο %1 δεν αντικαταστάθηκε: %2. Κρατήθηκαν τα παλιά αρχεία. Δεν έγινε η εξαγωγή.").arg(file, reason)
                     : QStringLiteral("The file %1 could not be replaced: %2. The old files were kept. The files were not exported.").arg(file, reason);
    return greek ? QStringLiteral("Το αρχείο %1 δεν αντικαταστάθηκε: %2. Δεν ξαναμπήκαν τα παλιά αρχεία: %3. Τα τέσσερα αρχεία "
                                  "δεν είναι της ίδιας εξαγωγής και δεν πρέπει να εισαχθούν.")
                       .arg(file, reason, notPutBack.join(QStringLiteral(", ")))
                 : QStringLiteral("The file %1 could not be replaced: %2. The old files could not be put back: %3. The four files "
                                  "are not of one export and must not be imported.")
                       .arg(file, reason, notPutBack.join(QStringLiteral(", ")));
}

QString TableExchange::notPutBackText(const QString &file, const QString &reason, const QString &kept)
{
    if (kept.isEmpty())
        return QStringLiteral("%1 (%2)").arg(file, reason);
    return (Globals::IsGreek() ? QStringLiteral("%1 (%2· το παλιό αρχείο έμεινε ως %3)")
                               : QStringLiteral("%1 (%2; the old file stays as %3)"))
        .arg(file, reason, QFileInfo(kept).fileName());
}

QString TableExchange::folderInUseMessage(const QString &folder, const QString &host)
{
    const bool greek = Globals::IsGreek();
    const QString marker = QLatin1String(ExchangeLock::FileName);
    if (host.isEmpty())
        return greek ? QStringLiteral("Ο φάκελος %1 χρησιμοποιείται από εξαγωγή ή εισαγωγή άλλης θέσης εργασίας "
                                      "(αρχείο σήμανσης %2). Δοκιμάστε ξανά σε λίγο.")
                           .arg(QDir::toNativeSeparators(folder), marker)
                     : QStringLiteral("The folder %1 is in use by another desk's export or import (marker file %2). "
                                      "Try again in a moment.")
                           .arg(QDir::toNativeSeparators(folder), marker);
    return greek ? QStringLiteral("Ο φάκελος %1 χρησιμοποιείται από εξαγωγή ή εισαγωγή άλλης θέσης εργασίας (υπολογιστής %2, "
                                  "αρχείο σήμανσης %3). Δοκιμάστε ξανά σε λίγο.")
                       .arg(QDir::toNativeSeparators(folder), host, marker)
                 : QStringLiteral("The folder %1 is in use by another desk's export or import (computer %2, marker file %3). "
                                  "Try again in a moment.")
                       .arg(QDir::toNativeSeparators(folder), host, marker);
}

QString TableExchange::mixedFilesMessage(const QString &folder, bool unknown)
{
    const bool greek = Globals::IsGreek();
    const QString marker = QLatin1String(ExchangeLock::FileName);
    if (unknown)
        return greek ? QStringLiteral("Τα αρχεία του φακέλου %1 είναι από εξαγωγή που δεν τελείωσε και μπορεί να μην είναι "
                                      "της ίδιας εξαγωγής: το αρχείο σήμανσης %2 είναι προηγούμενης έκδοσης και δεν λέει ποια "
                                      "αρχεία αντικατέστησε. Κάντε ξανά εξαγωγή ή, αν τα τέσσερα αρχεία είναι της ίδιας "
                                      "εξαγωγής, διαγράψτε το %2.")
                           .arg(QDir::toNativeSeparators(folder), marker)
                     : QStringLiteral("The files in the folder %1 are from an export that did not end and may not be of one "
                                      "export: the marker file %2 is of an earlier version and does not say which files it "
                                      "replaced. Export again or, if the four files are of one export, delete %2.")
                           .arg(QDir::toNativeSeparators(folder), marker);
    return greek ? QStringLiteral("Τα αρχεία του φακέλου %1 είναι από εξαγωγή που δεν τελείωσε και δεν είναι της ίδιας "
                                  "εξαγωγής: κάποια τα αντικατέστησε και άλλα όχι (αρχείο σήμανσης %2). Κάντε ξανά εξαγωγή "
                                  "ή βάλτε στον φάκελο και τα τέσσερα αρχεία μιας εξαγωγής.")
                       .arg(QDir::toNativeSeparators(folder), marker)
                 : QStringLiteral("The files in the folder %1 are from an export that did not end and are not of one export: "
                                  "it replaced some of them and not the others (marker file %2). Export again, or put all "
                                  "four files of one export into the folder.")
                       .arg(QDir::toNativeSeparators(folder), marker);
}

QString TableExchange::markerStuckMessage(const QString &folder, const QString &host, const QString &reason)
{
    const bool greek = Globals::IsGreek();
    const QString marker = QLatin1String(ExchangeLock::FileName);
    const QString computer = host.isEmpty() ? QString()
                                            : (greek ? QStringLiteral(" (υπολογιστής %1)") : QStringLiteral(" (computer %1)")).arg(host);
    return greek ? QStringLiteral("Το αρχείο σήμανσης %2 του φακέλου %1 το άφησε εξαγωγή ή εισαγωγή που δεν τελείωσε%3 και "
                                  "δεν μπορεί να αντικατασταθεί: %4. Ζητήστε από τον κάτοχό του ή τον διαχειριστή να το "
                                  "διαγράψει, ή κάντε την εξαγωγή σε άλλο φάκελο.")
                       .arg(QDir::toNativeSeparators(folder), marker, computer, reason)
                 : QStringLiteral("The marker file %2 in the folder %1 was left by an export or import that did not end%3 "
                                  "and cannot be replaced: %4. Ask its owner or an administrator to delete it, or export "
                                  "into another folder.")
                       .arg(QDir::toNativeSeparators(folder), marker, computer, reason);
}

QString TableExchange::markerUnreadableMessage(const QString &folder, const QString &reason)
{
    const QString marker = QLatin1String(ExchangeLock::FileName);
    return Globals::IsGreek()
        ? QStringLiteral("Το αρχείο σήμανσης %2 του φακέλου %1 δεν μπορεί να διαβαστεί: %3. Δεν φαίνεται αν η εξαγωγή ή "
                         "εισαγωγή που το έφτιαξε γίνεται ακόμη. Αν δεν γίνεται, ζητήστε από τον κάτοχό του ή τον "
                         "διαχειριστή να το διαγράψει, ή χρησιμοποιήστε άλλο φάκελο.")
              .arg(QDir::toNativeSeparators(folder), marker, reason)
        : QStringLiteral("The marker file %2 in the folder %1 cannot be read: %3. Whether the export or import that made "
                         "it is still under way cannot be told. If it is not, ask its owner or an administrator to "
                         "delete it, or use another folder.")
              .arg(QDir::toNativeSeparators(folder), marker, reason);
}

QString TableExchange::markerNotAFileMessage(const QString &folder)
{
    return Globals::IsGreek()
        ? QStringLiteral("Το %2 στον φάκελο %1 δεν είναι αρχείο (είναι φάκελος, σωλήνωση ή σύνδεσμος) και δεν μπορεί να "
                         "κρατήσει τον φάκελο για την εξαγωγή ή την εισαγωγή. Διαγράψτε το και δοκιμάστε ξανά.")
              .arg(QDir::toNativeSeparators(folder), QLatin1String(ExchangeLock::FileName))
        : QStringLiteral("%2 in the folder %1 is not a file (it is a folder, a pipe or a link) and cannot hold the folder "
                         "for the export or import. Delete it and try again.")
              .arg(QDir::toNativeSeparators(folder), QLatin1String(ExchangeLock::FileName));
}

QString TableExchange::folderTakenReason()
{
    return Globals::IsGreek() ? QStringLiteral("άλλη θέση εργασίας πήρε τον φάκελο") : QStringLiteral("another desk took the folder over");
}

QString TableExchange::exportProgressText()
{
    return Globals::IsGreek() ? QStringLiteral("Εξαγωγή αρχείου") : QStringLiteral("Export file");
}

QString TableExchange::importProgressText()
{
    return Globals::IsGreek() ? QStringLiteral("Εισαγωγή αρχείου") : QStringLiteral("Import file");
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

QString TableExchange::notImportedMessage(const QString &reason)
{
    const QString text = Globals::IsGreek() ? QStringLiteral("ΔΕΝ έγινε η εισαγωγή!") : QStringLiteral("File was NOT imported!");
    return reason.isEmpty() ? text : QStringLiteral("%1 ( %2 )").arg(text, reason);
}
