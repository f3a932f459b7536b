#include "ActionCode.h"
#include "BookingsFixture.h"
#include "BackupRestore.h"
#include "BatchInsert.h"
#include "ExchangeLock.h"
#include "LocalProcess.h"
#include "RoomTable.h"
#include "StagedFile.h"
#include "TableExchange.h"
#include "Transaction.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProgressDialog>
#include <QSysInfo>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <future>
#include <set>
#include <thread>
#include <filesystem>
#include <functional>
#include <utility>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString LowComma = QString(QChar(0x201A));
const char *const FileNames[] = {"Rooms.txt", "Tersolins.txt", "Departures.txt", "Archive.txt"};

// Actions of room 101 with a long Greek note: 30,000 of them make a
// Tersolins.txt of over 3 MB.
void fillCleaning(Database &db, int rows)
{
    inTransaction(db, [&] {
        BatchInsert insert(db, "cleaning", {"room_number", "cleaning_action", "cleaning_date", "cleaning_note"});
        for (int i = 0; i < rows; ++i)
            insert.add({QStringLiteral("101"), i % 16, 45400.0 + i % 300,
                        QStringLiteral("Ζητά επιπλέον πετσέτες και σεντόνια για το παιδί")});
        insert.finish();
    });
}

// Older files of an earlier export in folder dir ("" for the working directory).
QMap<QString, QByteArray> oldFiles()
{
    QMap<QString, QByteArray> all;
    for (const char *name : FileNames)
        all[QLatin1String(name)] = QByteArray("old ") + name + "\r\n";
    return all;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A file that nobody may replace, rename or remove, root included, while the object lives.
struct Immutable {
    explicit Immutable(const QString &file) : file(file), set(QProcess::execute("chattr", {"+i", file}) == 0) {}
    ~Immutable()
    {
        if (set)
            QProcess::execute("chattr", {"-i", file});
    }
    const QString file;
    const bool set;
};

// Short times for the marker's rules while the object lives: a marker in use
// is waited for a moment, a held one refreshed often.
struct ShortLockTimes {
    ShortLockTimes() { ExchangeLock::setTimes(std::chrono::milliseconds(400), std::chrono::milliseconds(50)); }
    ~ShortLockTimes() { ExchangeLock::resetTimes(); }
};

// The start-up clean-up taking every temporary that is older than now.
void cleanUpAsLater()
{
    BackupRestore::setStaleBefore(QDateTime::currentDateTimeUtc().addSecs(3600));
    BackupRestore::removeLeftovers(QString(), QString());
    BackupRestore::setStaleBefore(QDateTime());
}

// Waits until the helper says something (a line) or ends; what it said.
QByteArray firstLineOf(QProcess &helper)
{
    QByteArray said;
    const bool spoke = QTest::qWaitFor([&] {
        said += helper.readAllStandardOutput();
        return said.contains('\n') || helper.state() == QProcess::NotRunning;
    },
                                       60000);
    return spoke ? said : QByteArray("(silent)");
}

QStringList exportTemporaries()
{
    return QDir().entryList({TempName::prefix(TempName::Export) + "*"}, QDir::Files | QDir::Hidden);
}

}

class Exchange : public BookingsTest {
protected:
    void SetUp() override
    {
        BookingsTest::SetUp();
        // The files hold dates in the short format of this locale: d/M/yy.
        ASSERT_EQ(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("d/M/yy"));
    }

    // Rooms booked, free and with babies; actions refused, noted and plain;
    // departures and history; Greek texts and a note with a comma.
    void seed()
    {
        bookRoom("101", today - 2, today + 3, 2, 2, 0, 1);
        addRoom("Δ12", 3);
        db().execute("UPDATE rooms SET book_pax = 3 WHERE room_number = :n", {{"n", QStringLiteral("Δ12")}});
        bookRoom("7", today, today + 2, 4, 3, 2, 0);
        addCleaning("101", today - 1, ActionCode::Cleaning);
        addCleaning("101", today, ActionCode::RefusedCleaning, "Καθαρό δωμάτιο");
        addCleaning("101", today + 1, ActionCode::RefusedTowelsSheets, "πετσέτες, σεντόνια");
        addCleaning("7", today, ActionCode::DelayedArrival);
        addCleaning("7", today + 1, ActionCode::NoteOnly, "Ό,τι ζητήσει ο πελάτης");
        db().execute("INSERT INTO departures (room_number, departure) VALUES ('55', :d)", {{"d", today}});
        db().execute("INSERT INTO departures (room_number, departure) VALUES (:r, :d)",
                     {{"r", QStringLiteral("Δ12")}, {"d", today - 1}});
        const struct {
            const char *room;
            int code;
            int day;
        } history[] = {
            {"101", ActionCode::Arrival, -10}, {"101", ActionCode::RefusedTowels, -9}, {"Δ12", ActionCode::Departure, -30}};
        for (const auto &h : history)
            db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES (:r, :a, :d)",
                         {{"r", QString::fromUtf8(h.room)}, {"a", h.code}, {"d", today + h.day}});
    }

    // The columns that travel in the files, every row as text, sorted; days counted from today.
    QStringList contents()
    {
        const char *const selects[] = {
            "SELECT room_number, room_pax, book_pax, arrival, departure, book_baby, double_bed FROM rooms",
            "SELECT room_number, cleaning_action, cleaning_date, cleaning_note FROM cleaning",
            "SELECT room_number, departure FROM departures",
            "SELECT room_number, cleaning_action, cleaning_date FROM archive"};
        const std::set<QString> dates = {"arrival", "departure", "cleaning_date"};
        QStringList all;
        for (const char *select : selects) {
            QStringList rows;
            QSqlQuery q = db().exec(QLatin1String(select));
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.record().count(); ++i) {
                    const bool date = dates.count(q.record().fieldName(i)) > 0;
                    const double day = q.value(i).toDouble();
                    fields << (date ? (day == 0 ? QStringLiteral("free") : QString::number(day - today))
                                    : q.value(i).toString());
                }
                rows << fields.join(QLatin1Char('|'));
            }
            rows.sort();
            all << rows << QStringLiteral("--");
        }
        return all;
    }

    // The seeded contents as they come back from the files: two babies travel as
    // a flag and come back as one; a "," in a note travels as a low comma.
    static QStringList travelled(QStringList rows)
    {
        rows.replaceInStrings(QStringLiteral("7|4|3|0|2|2|0"), QStringLiteral("7|4|3|0|2|1|0"));
        rows.replaceInStrings(QStringLiteral("πετσέτες, σεντόνια"), QStringLiteral("πετσέτες") + LowComma + " σεντόνια");
        rows.replaceInStrings(QStringLiteral("Ό,τι"), QStringLiteral("Ό") + LowComma + "τι");
        return rows;
    }

    void exportFiles()
    {
        win->actionNamed("mnFileExport")->trigger();
    }

    // An export that stops with the error alone and writes no file.
    void expectExportRefused(const QString &error)
    {
        prompter.errors.clear();
        exportFiles();
        EXPECT_EQ(prompter.errors, QStringList{error});
        for (const char *name : FileNames)
            EXPECT_FALSE(QFile::exists(name)) << name;
    }

    void importFiles(bool answer = true, const char *item = "mnImportFile")
    {
        prompter.yesNoAnswers.push_back(answer);
        win->actionNamed(item)->trigger();
    }

    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        for (const char *name : FileNames)
            all[QLatin1String(name)] = readFile(QLatin1String(name));
        return all;
    }

    void putFiles(const QMap<QString, QByteArray> &all) const
    {
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            writeFile(it.key(), it.value());
    }
};

TEST_P(Exchange, ExportThenImportGivesBackAllFourTables)
{
    seed();
    startProgram();
    const QStringList expected = travelled(contents());

    exportFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εξαγωγή")});
    // Four tables read, then the four files written.
    EXPECT_EQ(prompter.progressLog, (QStringList{"Εξαγωγή αρχείου|5", "1", "2", "3", "4", "5", "end"}));
    prompter.progressLog.clear();

    // Different data in the database, which the import replaces entirely.
    for (const char *table : {"rooms", "cleaning", "departures", "archive"})
        db().executeRaw(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    bookRoom("999", today, today + 1);
    addCleaning("999", today, ActionCode::Towels, "θα χαθεί");

    importFiles();
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("*** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ ***|"
                                                             "Το τρέχων αρχείο θα διαγραφεί\nΝα προχωρήσω;")});
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Έγινε η εισαγωγή!"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(contents(), expected);
    // Each line counts when it is read and when it is written.
    EXPECT_EQ(prompter.progressLog, (QStringList{"Εισαγωγή αρχείου|26", "13", "26", "end"}));

    // The room table and the board show what was imported: the free room stays
    // free, so the board starts at the earliest real arrival.
    EXPECT_EQ(win->rooms().count(), 3);
    EXPECT_EQ(win->rooms().firstDate(), today - 2);
    EXPECT_EQ(win->rooms().lastDate(), today + 3);
    EXPECT_EQ(boardRooms(), (QStringList{"7", "101"}));
    EXPECT_EQ(BoardCells::textOf(win, "101", today), QStringLiteral("*#Κ"));
}

// Another desk processes a departure while the export reads: the files hold
// the database as it was before or as it is after, never half of each.
TEST_P(Exchange, TheExportReadsOneStateOfTheDatabase)
{
    if (engine() == DbEngine::SQLite)
        GTEST_SKIP() << "an SQLite export holds the file's read lock: another desk's write waits for its end";
    seed();
    startProgram();
    Database desk(QStringLiteral("export-desk"));
    TestMariaDb::open(desk, mysqlDbName);
    TableExchange::exportFiles(desk);
    const QMap<QString, QByteArray> before = files();

    // Once the rooms are read, room 7 leaves into the history.
    struct OtherDeskBetweenTables : Progress {
        std::function<void()> act;
        void begin(const QString &, int) override {}
        void advance(int done) override
        {
            if (done == 1 && act)
                std::exchange(act, nullptr)();
        }
        void end() override {}
    } progress;
    progress.act = [&] {
        inTransaction(db(), [&] {
            db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('7', :a, :d)",
                         {{"a", ActionCode::Departure}, {"d", today}});
            db().execute("UPDATE rooms SET arrival = 0, departure = 0 WHERE room_number = '7'");
            db().execute("DELETE FROM cleaning WHERE room_number = '7'");
        });
    };
    TableExchange::exportFiles(desk, progress);
    EXPECT_FALSE(progress.act);
    EXPECT_EQ(files(), before);
}

TEST_P(Exchange, ExportWritesExactBytes)
{
    bookRoom("101", today - 2, today + 3, 2, 2, 0, 1);
    addRoom("Δ12", 3);
    db().execute("UPDATE rooms SET book_pax = 3 WHERE room_number = :n", {{"n", QStringLiteral("Δ12")}});
    addCleaning("101", today, ActionCode::RefusedCleaning, "α, β");
    addCleaning("101", today + 1, ActionCode::Towels);
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('101', :d)", {{"d", today}});
    startProgram();
    writeFile("Archive.txt", "old contents\r\n");   // replaced without asking

    exportFiles();
    EXPECT_EQ(readFile("Rooms.txt"),
              QByteArray("101,2,2,8/6/24,13/6/24,FALSE,TRUE\r\n") + QStringLiteral("Δ12,3,3,30/12/99,30/12/99,FALSE,FALSE\r\n").toUtf8());
    EXPECT_EQ(readFile("Tersolins.txt"), (QStringLiteral("101,9,10/6/24,α") + LowComma + " β\r\n101,1,11/6/24,\r\n").toUtf8());
    EXPECT_EQ(readFile("Departures.txt"), QByteArray("101,10/6/24\r\n"));
    EXPECT_TRUE(QFile::exists("Archive.txt"));
    EXPECT_EQ(readFile("Archive.txt"), QByteArray());
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εξαγωγή")});
}

TEST_P(Exchange, AnswerNoChangesNothing)
{
    seed();
    startProgram();
    exportFiles();
    bookRoom("999", today, today + 1);
    const QStringList before = dumpAll();
    prompter.messages.clear();

    importFiles(false);
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(win->rooms().findRoom("999"), 0);   // the room table was not reloaded either
}

TEST_P(Exchange, BrokenFileChangesNoTable)
{
    seed();
    startProgram();
    exportFiles();
    const QMap<QString, QByteArray> good = files();
    const QStringList exported = travelled(contents());
    // The database now differs from the files, so that any partial import would show.
    bookRoom("999", today, today + 1);
    addCleaning("999", today, ActionCode::Towels, "μένει");
    db().execute("DELETE FROM archive WHERE cleaning_action = :a", {{"a", ActionCode::RefusedTowels}});
    // A statement of the last table fails after the other three were emptied and filled.
    failOn("INSERT", "archive", "NEW.room_number = 'boom'");
    const QStringList before = dumpAll();

    struct Case {
        const char *why;
        const char *file;
        QByteArray line;      // added to the file; empty: the file is removed
        const char *reason;   // said in brackets after the message
        // Where the reason is the database's own words: a part of them, on MySQL where it differs.
        bool engineWords = false;
        const char *mysqlReason = nullptr;
    };
    const Case cases[] = {
        {"bad date", "Rooms.txt", "300,2,2,32/6/24,13/6/24,FALSE,FALSE\r\n",
         "Rooms.txt, γραμμή 4, arrival: το \"32/6/24\" δεν είναι ημερομηνία στη σύντομη μορφή ημερομηνίας του συστήματος"},
        {"date of another format", "Archive.txt", "101,6,2024-06-01\r\n",
         "Archive.txt, γραμμή 4, cleaning_date: το \"2024-06-01\" δεν είναι ημερομηνία στη σύντομη μορφή ημερομηνίας "
         "του συστήματος"},
        {"bad number", "Tersolins.txt", "101,x,10/6/24,note\r\n",
         "Tersolins.txt, γραμμή 6, cleaning_action: το \"x\" δεν είναι ακέραιος αριθμός"},
        {"number over 32 bits", "Archive.txt", "101,99999999999,10/6/24\r\n",
         "Archive.txt, γραμμή 4, cleaning_action: το \"99999999999\" δεν είναι ακέραιος αριθμός"},
        {"note missing", "Tersolins.txt", "101,1,10/6/24\r\n", "Tersolins.txt, γραμμή 6, η γραμμή έχει λιγότερα από 4 πεδία"},
        {"flag missing", "Rooms.txt", "300,2,2,8/6/24,13/6/24,FALSE\r\n", "Rooms.txt, γραμμή 4, η γραμμή έχει λιγότερα από 7 πεδία"},
        {"line of blanks", "Departures.txt", "   \r\n", "Departures.txt, γραμμή 3, η γραμμή έχει λιγότερα από 2 πεδία"},
        {"not UTF-8", "Tersolins.txt", "101,1,10/6/24,\xff\xfe\r\n", "Tersolins.txt: δεν είναι κείμενο UTF-8"},
        {"file missing", "Departures.txt", "", "Departures.txt: No such file or directory"},
        {"room twice", "Rooms.txt", "101,2,2,8/6/24,13/6/24,FALSE,FALSE\r\n", "rooms.room_number", true, "Duplicate entry '101'"},
        {"statement fails in the last table", "Archive.txt", "boom,6,10/6/24\r\n", "planned failure", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        putFiles(good);
        if (c.line.isEmpty())
            QFile::remove(c.file);
        else
            writeFile(c.file, good[c.file] + c.line);
        prompter.messages.clear();
        prompter.progressLog.clear();
        importFiles();
        ASSERT_EQ(prompter.messages.size(), 1);
        const QString message = prompter.messages.first();
        const QString reason = QString::fromUtf8(engine() == DbEngine::MySQL && c.mysqlReason ? c.mysqlReason : c.reason);
        if (c.engineWords)
            EXPECT_TRUE(message.startsWith(QStringLiteral("ΔΕΝ έγινε η εισαγωγή! ( ")) && message.contains(reason)
                        && message.endsWith(QStringLiteral(" )")))
                << message.toStdString();
        else
            EXPECT_EQ(message, QStringLiteral("ΔΕΝ έγινε η εισαγωγή! ( %1 )").arg(reason));
        EXPECT_TRUE(prompter.errors.isEmpty());
        // A file that cannot be opened stops the import before its progress begins; a bad line ends it.
        EXPECT_TRUE(prompter.progressLog.isEmpty() || prompter.progressLog.last() == QLatin1String("end"));
        EXPECT_EQ(dumpAll(), before);
        EXPECT_EQ(win->rooms().findRoom("999"), 0);   // the room table was not reloaded
    }

    // The files as exported do import.
    putFiles(good);
    prompter.messages.clear();
    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εισαγωγή!")});
    EXPECT_EQ(contents(), exported);
    EXPECT_EQ(win->rooms().count(), 3);
}

TEST_P(Exchange, EmptyFilesEmptyTheirTables)
{
    seed();
    startProgram();
    exportFiles();
    const QStringList exported = travelled(contents());
    // An empty file, and a file of empty lines under every line end.
    writeFile("Departures.txt", QByteArray());
    writeFile("Archive.txt", "\r\n\n\r\r\n");

    importFiles();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Έγινε η εισαγωγή!"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 0);
    // The other two tables come back as they were written.
    const int departures = exported.indexOf(QStringLiteral("--"), exported.indexOf(QStringLiteral("--")) + 1);
    EXPECT_EQ(contents().mid(0, departures + 1), exported.mid(0, departures + 1));
}

// More lines than one statement takes, and than one step of the progress:
// every line arrives once, in its order.
TEST_P(Exchange, ManyLinesArriveWhole)
{
    startProgram();
    const int lines = 1001;
    QByteArray cleaning;
    for (int i = 0; i < lines; ++i)
        cleaning += QStringLiteral("101,%1,%2/6/24,σημ %3\r\n").arg(i % 16).arg(1 + i % 30).arg(i).toUtf8();
    writeFile("Rooms.txt", "101,2,2,8/6/24,13/6/24,FALSE,TRUE\r\n");
    writeFile("Tersolins.txt", cleaning);
    writeFile("Departures.txt", QByteArray());
    writeFile("Archive.txt", QByteArray());

    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εισαγωγή!")});
    EXPECT_EQ(prompter.progressLog, (QStringList{"Εισαγωγή αρχείου|2004", "1001", "1002", "2002", "2004", "end"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), lines);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT cleaning_note) FROM cleaning").toInt(), lines);
    exportFiles();
    EXPECT_EQ(readFile("Tersolins.txt"), cleaning);
}

// Reading a million lines takes seconds: the progress shows while the files
// are read, also when a line near the end then stops the import.
TEST_P(Exchange, TheProgressRunsWhileTheFilesAreRead)
{
    startProgram();
    const QStringList before = dumpAll();
    QByteArray archive;
    for (int i = 0; i < 2000; ++i)
        archive += QStringLiteral("101,%1,%2/6/24\r\n").arg(i % 16).arg(1 + i % 30).toUtf8();
    writeFile("Rooms.txt", "101,2,2,8/6/24,13/6/24,FALSE,TRUE\r\n");
    writeFile("Tersolins.txt", QByteArray());
    writeFile("Departures.txt", QByteArray());
    writeFile("Archive.txt", archive + "101,1,31/6/24\r\n");

    importFiles();
    EXPECT_EQ(prompter.progressLog, (QStringList{"Εισαγωγή αρχείου|4004", "1001", "2001", "end"}));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("ΔΕΝ έγινε η εισαγωγή! ( Archive.txt, γραμμή 2001, cleaning_date: "
                                                            "το \"31/6/24\" δεν είναι ημερομηνία στη σύντομη μορφή "
                                                            "ημερομηνίας του συστήματος )")});
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(Exchange, DateThatCannotReadBackStopsTheExport)
{
    seed();
    startProgram();
    // A two-digit year reads back in 1950-2049, and 30/12/99 is the free room's
    // day 0; a day count that no date holds is named by its number.
    const struct {
        double day;
        const char *shown;
    } cases[] = {
        {DateValue::fromDate(QDate(2060, 1, 1)), "2060-01-01"},
        {DateValue::fromDate(QDate(1999, 12, 30)), "1999-12-30"},
        {3e9, "3000000000"},
        {1e300, "1e+300"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('101', :a, :d)",
                     {{"a", ActionCode::Towels}, {"d", c.day}});
        expectExportRefused(QStringLiteral("Η ημερομηνία %1 του δωματίου 101 στον πίνακα archive δεν γράφεται στη "
                                           "σύντομη μορφή ημερομηνίας του συστήματος ώστε να "
                                           "διαβάζεται ξανά ίδια. Δεν έγινε η εξαγωγή.")
                                .arg(QLatin1String(c.shown)));
        EXPECT_TRUE(prompter.messages.isEmpty());
        db().execute("DELETE FROM archive WHERE cleaning_date = :d", {{"d", c.day}});
    }
}

// A free room with a date that no day holds (text in the column on SQLite, a
// day count on both) is named at start like a booked one, and the export that
// it stops names it.
TEST_P(Exchange, AFreeRoomWithADateNoDayCanHoldIsNamedAtStartAndByTheExport)
{
    prepareDatabase("English");
    addRoom("9");
    addRoom("Φ1");
    struct Case {
        QVariant arrival;
        QVariant departure;
        const char *shown;
    };
    QVector<Case> cases{{0.0, 3e9, "3000000000"}};
    if (engine() == DbEngine::SQLite)
        cases << Case{QStringLiteral("NaN"), 0.0, "nan"} << Case{0.0, QStringLiteral("NaN"), "nan"};
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arrival.toString().toStdString() + " " + c.departure.toString().toStdString());
        db().execute("UPDATE rooms SET arrival = :a, departure = :d WHERE room_number = :n",
                     {{"a", c.arrival}, {"d", c.departure}, {"n", QStringLiteral("Φ1")}});
        if (first)
            startProgram();
        else
            win->actionNamed("mnSortByRoom")->trigger();   // a new load names the room again only when it changed
        first = false;
        expectExportRefused(QStringLiteral("The date %1 of room Φ1 in table rooms cannot be written in the "
                                           "system's short date format so that it reads back the same. "
                                           "The files were not exported.")
                                .arg(QLatin1String(c.shown)));
    }
    EXPECT_EQ(prompter.messages, QStringList{RoomTable::unreadableMessage({QStringLiteral("Φ1")}, false)});
    EXPECT_EQ(win->rooms().unreadable(), QStringList{QStringLiteral("Φ1")});
}

// The export's files on a disk that fills up half-way: the old files stay as
// they were, nothing else is left behind, and the message names the file and
// the system's reason.
TEST_P(Exchange, FullDiskLeavesTheOldFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a 2 MB tmpfs as a full disk needs root";
    bookRoom("101", today - 2, today + 3);
    fillCleaning(db(), 30000);
    startProgram();
    const QString disk = path("disk");
    ASSERT_TRUE(QDir().mkpath(disk));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "mount -t tmpfs failed";
    struct Unmount {
        QString dir, back;
        ~Unmount()
        {
            QDir::setCurrent(back);
            QProcess::execute("umount", {dir});
        }
    } unmount{disk, QDir::currentPath()};
    const QMap<QString, QByteArray> old = oldFiles();
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        writeFile("disk/" + it.key(), it.value());
    QDir::setCurrent(disk);

    exportFiles();
    EXPECT_EQ(prompter.errors, QStringList{"Tersolins.txt: No space left on device"});
    EXPECT_TRUE(prompter.messages.isEmpty());
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        EXPECT_EQ(readFile("disk/" + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(filesIn(disk), (QStringList{"Archive.txt", "Departures.txt", "Rooms.txt", "Tersolins.txt"}));
    EXPECT_EQ(prompter.progressLog.last(), QStringLiteral("end"));

    // Nothing of the failed export holds space: an export that fits replaces all four.
    db().executeRaw("DELETE FROM cleaning WHERE cleaning_date > 45310");
    prompter.errors.clear();
    exportFiles();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εξαγωγή")});
    EXPECT_TRUE(readFile("disk/Rooms.txt").startsWith("101,2,2,"));
    EXPECT_EQ(readFile("disk/Tersolins.txt").count("\r\n"), scalar("SELECT COUNT(*) FROM cleaning").toInt());
    EXPECT_EQ(filesIn(disk), (QStringList{"Archive.txt", "Departures.txt", "Rooms.txt", "Tersolins.txt"}));
}

// A file that cannot be replaced after others already have been: those are
// put back (one that had no old file is removed again), so that the four files
// never mix two exports, and the message names the file.
TEST_P(Exchange, AFileThatCannotBeReplacedKeepsAllOldFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an immutable file (chattr +i) needs root";
    seed();
    startProgram();
    const struct {
        const char *immutable;
        const char *missing;   // no old file of this name
    } cases[] = {
        {"Tersolins.txt", nullptr},
        {"Departures.txt", nullptr},
        {"Archive.txt", nullptr},
        {"Archive.txt", "Rooms.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.immutable);
        QMap<QString, QByteArray> old = oldFiles();
        if (c.missing) {
            old.remove(QLatin1String(c.missing));
            ASSERT_TRUE(QFile::remove(QLatin1String(c.missing)));
        }
        putFiles(old);
        const QStringList before = filesIn(QDir::currentPath());
        prompter.errors.clear();
        {
            const Immutable immutable(QLatin1String(c.immutable));
            if (!immutable.set)
                GTEST_SKIP() << "chattr +i failed: the working folder's file system does not take the immutable flag (ext4 does)";
            exportFiles();
        }
        EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Το αρχείο %1 δεν αντικαταστάθηκε: Operation not permitted. "
                                                              "Κρατήθηκαν τα παλιά αρχεία. Δεν έγινε η εξαγωγή.")
                                                   .arg(QLatin1String(c.immutable))});
        EXPECT_TRUE(prompter.messages.isEmpty());
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            EXPECT_EQ(readFile(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(filesIn(QDir::currentPath()), before);
    }
}

// Another desk's export under way in the folder (a process that holds the
// folder's marker): an export and an import of this desk wait a moment, then
// say that the folder is in use, naming the marker, and change nothing. Once
// that export is killed before it replaced a file, its marker blocks nothing.
TEST_P(Exchange, AnExportUnderWayKeepsOtherDesksOutAndAKilledOneThatReplacedNothingIsNoBlock)
{
    const ShortLockTimes times;
    seed();
    startProgram();
    exportFiles();
    const QMap<QString, QByteArray> exported = files();
    {
        Database other(QStringLiteral("export-other-desk"));
        openSqlite(other, QStringLiteral("other.db"));
        other.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('999', 2, 2, 45450, 45455)");
    }
    QProcess desk;
    desk.start(QStringLiteral(EXPORT_HELPER), {"other.db", "1"});
    ASSERT_TRUE(desk.waitForStarted());
    ASSERT_TRUE(firstLineOf(desk).startsWith("stopped")) << desk.readAllStandardError().toStdString();
    db().execute("UPDATE rooms SET room_pax = 9 WHERE room_number = '101'");
    const QStringList before = dumpAll();

    const QString folder = QDir::currentPath();
    const QString inUse = QStringLiteral("Ο φάκελος %1 χρησιμοποιείται από εξαγωγή ή εισαγωγή άλλης θέσης εργασίας "
                                         "(υπολογιστής %2, αρχείο σήμανσης .tersolins-exchange-lock). Δοκιμάστε ξανά σε λίγο.")
                              .arg(folder, QSysInfo::machineHostName());
    prompter.messages.clear();
    exportFiles();
    EXPECT_EQ(prompter.errors, QStringList{inUse});
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(files(), exported);
    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{"ΔΕΝ έγινε η εισαγωγή! ( " + inUse + " )"});
    EXPECT_EQ(dumpAll(), before);

    desk.kill();
    desk.waitForFinished();
    // It replaced no file: its marker is no sign of mixed files. The import,
    // also after the next start's clean-up, takes the files as they are and
    // gives the marker up.
    cleanUpAsLater();
    prompter.errors.clear();
    prompter.messages.clear();
    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εισαγωγή!")});
    EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    exportFiles();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(files(), exported);
    cleanUpAsLater();
    EXPECT_EQ(exportTemporaries(), QStringList());
}

// A file of the import that is not a regular file (a pipe, which would keep
// the import waiting for a writer for good, or a folder) is refused by name
// before anything changes.
TEST_P(Exchange, AnImportFileThatIsNotARegularFileIsRefused)
{
    seed();
    startProgram();
    exportFiles();
    const QStringList before = dumpAll();
    const struct {
        const char *kind;
        std::function<bool(const QByteArray &)> make;
    } cases[] = {
        {"pipe", [](const QByteArray &name) { return ::mkfifo(name.constData(), 0644) == 0; }},
        {"folder", [](const QByteArray &name) { return QDir().mkdir(QString::fromLocal8Bit(name)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(QFile::rename("Departures.txt", "Departures.bak") || !QFile::exists("Departures.txt"));
        ASSERT_TRUE(c.make("Departures.txt"));
        prompter.messages.clear();
        importFiles();
        EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("ΔΕΝ έγινε η εισαγωγή! ( Departures.txt: δεν είναι κανονικό αρχείο )")});
        EXPECT_EQ(dumpAll(), before);
        ASSERT_TRUE(QFile::remove("Departures.txt") || QDir().rmdir("Departures.txt"));
        ASSERT_TRUE(QFile::rename("Departures.bak", "Departures.txt"));
    }
    Globals::Language = QStringLiteral("English");
    ASSERT_EQ(::mkfifo("Archive.txt.pipe", 0644), 0);
    ASSERT_TRUE(QFile::remove("Archive.txt"));
    ASSERT_TRUE(QFile::link("Archive.txt.pipe", "Archive.txt"));   // a link to a pipe is read as the pipe
    prompter.messages.clear();
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("File was NOT imported! ( Archive.txt: not a regular file )")});
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(Exchange, EnglishTexts)
{
    prepareDatabase("English");
    seed();
    startProgram();
    exportFiles();
    EXPECT_EQ(prompter.messages, QStringList{"File exported"});
    importFiles(false, "mnImportFile1");
    EXPECT_EQ(prompter.questions, QStringList{"*** WARNING *** WARNING *** WARNING ***|Current file will be deleted\nContinue?"});
    QFile::remove("Archive.txt");
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("File was NOT imported! ( Archive.txt: No such file or directory )"));
    writeFile("Archive.txt", "101,x,10/6/24\r\n");
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("File was NOT imported! ( Archive.txt, line 1, cleaning_action: "
                                                       "\"x\" is not a whole number )"));
    writeFile("Archive.txt", "101,1,1-6-24\r\n101,1\r\n");
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("File was NOT imported! ( Archive.txt, line 1, cleaning_date: "
                                                       "\"1-6-24\" is not a date in the system's short date format )"));
    writeFile("Archive.txt", "101,1\r\n");
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("File was NOT imported! ( Archive.txt, line 1, the line has fewer than 3 fields )"));
    writeFile("Archive.txt", "101,1,\xff\r\n");
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("File was NOT imported! ( Archive.txt: not UTF-8 text )"));
    win->actionNamed("mnExport1")->trigger();
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages.mid(6), (QStringList{"File exported", "File imported!"}));
}

INSTANTIATE_ENGINES(Exchange);

// The import on MySQL while another desk holds, in its open transaction, the
// place where the import's rows go: it read the empty history with a locking
// read. The import's emptying passes; its inserts wait until the server gives
// them up, and that is said as for every other write: another desk is
// changing these rows and nothing was written.
class ExchangeLocks : public Exchange {
protected:
    void SetUp() override
    {
        // The program's statements give a lock up after two seconds.
        Database::setMySqlTimeout(4);
        Exchange::SetUp();
    }
    void TearDown() override
    {
        desk.close();
        Exchange::TearDown();
        Database::setMySqlTimeout(20);
    }
    // The files exported, then the history emptied, and the other desk holding it.
    void startWithTheHistoryHeld()
    {
        seed();
        startProgram();
        exportFiles();
        prompter.messages.clear();
        // Emptied as a new table: rows deleted but not yet purged would be locked as well.
        db().emptyTable("archive");
        TestMariaDb::open(desk, mysqlDbName);
        desk.transaction();
        desk.exec(QStringLiteral("SELECT * FROM archive FOR UPDATE"));
    }

    Database desk{QStringLiteral("test-desk")};
};

TEST_P(ExchangeLocks, AnImportThatWaitsForAnotherDeskSaysSoAndWritesNothing)
{
    startWithTheHistoryHeld();
    bookRoom("999", today, today + 1);
    const QStringList before = dumpAll();

    const struct {
        const char *language;
        const char *item;
        const char *message;
    } cases[] = {
        {"Greek", "mnImportFile",
         "ΔΕΝ έγινε η εισαγωγή! ( Άλλη θέση εργασίας αλλάζει αυτή τη στιγμή αυτές τις εγγραφές· δεν γράφτηκε τίποτα. "
         "Δοκιμάστε ξανά σε λίγο. )"},
        {"English", "mnImportFile1",
         "File was NOT imported! ( Another desk is changing these rows; nothing was written. Try again in a moment. )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Globals::Language = QLatin1String(c.language);
        prompter.messages.clear();
        importFiles(true, c.item);
        EXPECT_EQ(prompter.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        EXPECT_EQ(dumpAll(), before);
        EXPECT_EQ(win->rooms().findRoom("999"), 0);   // the room table was not reloaded
    }

    // Once the other desk is done, the same files import.
    desk.rollback();
    prompter.messages.clear();
    importFiles(true, "mnImportFile1");
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("File imported!")});
    EXPECT_EQ(win->rooms().findRoom("999"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 3);
}

// The connection is ended while an insert of the import waits for the other
// desk: the import says that the connection went and nothing was written, as
// every change in a transaction does, and the next import opens it again.
TEST_P(ExchangeLocks, AnImportThatLosesItsConnectionSaysSoAndTheNextOneWorks)
{
    startWithTheHistoryHeld();
    const QStringList before = dumpAll();
    QSqlQuery id = win->UniConn().exec(QStringLiteral("SELECT CONNECTION_ID()"));
    ASSERT_TRUE(id.next());
    const qlonglong program = id.value(0).toLongLong();
    // An administrator ends the program's connection while its insert waits.
    std::thread admin([&] {
        Database watch(QStringLiteral("test-watch"));
        TestMariaDb::open(watch, mysqlDbName);
        for (int i = 0; i < 1000; ++i) {
            QSqlQuery q = watch.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                    "WHERE ID = :id AND INFO LIKE 'INSERT INTO archive%'"),
                                     {{"id", program}});
            if (q.next() && q.value(0).toInt() > 0) {
                watch.executeRaw(QStringLiteral("KILL CONNECTION ") + QString::number(program));
                return;
            }
            QThread::msleep(5);
        }
    });
    importFiles();
    admin.join();
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("ΔΕΝ έγινε η εισαγωγή! ( Η σύνδεση με τη βάση δεδομένων χάθηκε· η αλλαγή δεν γράφτηκε. )")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    desk.rollback();
    EXPECT_EQ(dumpAll(), before);

    prompter.messages.clear();
    importFiles();
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Έγινε η εισαγωγή!")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeLocks, ::testing::Values(DbEngine::MySQL), engineName);

// The reading rules of a line and of a file, without a database.
TEST(ExchangeFormat, LinesAndFieldsAreReadAsWritten)
{
    const auto &rooms = TableExchange::tables()[0];
    const auto &archive = TableExchange::tables()[3];
    const double june1 = DateValue::fromDate(QDate(2024, 6, 1));

    // Line ends CR LF, LF or CR; empty lines skipped; the last line needs no end.
    const TableExchange::Rows rows = TableExchange::parseFile(archive, "a,1,1/6/24\r\n\r\nb,2,2/6/24\n\nc,3,3/6/24\rd,-4,4/6/24");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QVariantList{"a", 1, june1}));
    EXPECT_EQ(rows[3], (QVariantList{"d", -4, june1 + 3}));
    EXPECT_TRUE(TableExchange::parseFile(archive, "\r\n\n\r").isEmpty());

    // Texts are not trimmed; only "TRUE" sets a flag; day 0's date reads as day 0;
    // fields after the last one are not read.
    EXPECT_EQ(TableExchange::parseLine(rooms, " 1 ,2,0,30/12/99,30/12/99,TRUE,true,x"),
              (QVariantList{" 1 ", 2, 0, 0.0, 0.0, 1, 0}));
    EXPECT_EQ(TableExchange::parseLine(rooms, "1,2,0,1/6/24,2/6/24,1,FALSE").mid(5), (QVariantList{0, 0}));

    for (const char *bad : {"1, 2,0,1/6/24,2/6/24,TRUE,TRUE", "1,2,0,1/6/24,2/6/2024,TRUE,TRUE", "1,2,0,1/6/24,2/6/24,TRUE"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TableExchange::parseLine(rooms, bad), ImportError);
    }

    QString L = QStringLiteral("a,b");
    EXPECT_EQ(TableExchange::NextField(L), QStringLiteral("a"));
    EXPECT_EQ(TableExchange::NextField(L), QStringLiteral("b"));
    EXPECT_EQ(L, QStringLiteral("b"));

    // What the writer puts in a text field reads back as it was written.
    const QString line = TableExchange::formatLine(TableExchange::tables()[1], {"5", 1, june1, "a,b\r\nc\nd"});
    EXPECT_EQ(line, QStringLiteral("5,1,1/6/24,a") + LowComma + QStringLiteral("b c d"));
    EXPECT_EQ(TableExchange::parseLine(TableExchange::tables()[1], line).last().toString(),
              QStringLiteral("a") + LowComma + QStringLiteral("b c d"));
}

// An export killed before all four files are written leaves the old files
// whole; one that runs to its end replaces all four.
class ExportKilled : public TempDirTest {
protected:
    // Puts the old files in place (unless they are there) and starts the export helper on them.
    void startExport(QProcess &helper, const QStringList &args, bool putOld = true)
    {
        for (auto it = old.cbegin(); it != old.cend() && putOld; ++it)
            writeFile(it.key(), it.value());
        helper.setWorkingDirectory(QDir::currentPath());
        helper.start(QStringLiteral(EXPORT_HELPER), args);
    }
    // The database of one room, on file tersolins.db.
    static void seedOneRoom(const QString &connection)
    {
        Database db(connection);
        openSqlite(db);
        db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
    }
    // The import refuses the files that an export which did not end left mixed, in the language set.
    static void expectRefusedAsMixed(Database &conn)
    {
        const QString said = Globals::IsGreek() ? QStringLiteral("Τα αρχεία του φακέλου %1 είναι από εξαγωγή που δεν τελείωσε και δεν είναι της "
                                                                 "ίδιας εξαγωγής: κάποια τα αντικατέστησε και άλλα όχι (αρχείο σήμανσης "
                                                                 ".tersolins-exchange-lock). Κάντε ξανά εξαγωγή ή βάλτε στον φάκελο και τα "
                                                                 "τέσσερα αρχεία μιας εξαγωγής.")
                                                : QStringLiteral("The files in the folder %1 are from an export that did not end and are not of "
                                                                 "one export: it replaced some of them and not the others (marker file "
                                                                 ".tersolins-exchange-lock). Export again, or put all four files of one export "
                                                                 "into the folder.");
        try {
            TableExchange::importFiles(conn);
            ADD_FAILURE() << "imported";
        } catch (const ImportError &e) {
            EXPECT_EQ(e.message(), said.arg(QDir::currentPath()));
        }
    }
    // Starts the helper as user (and group) in folder, from a copy that the
    // user can reach: the build folder may lie below a folder that only its
    // owner may enter. A umask (mask) of -1 is this process's.
    void startAs(QProcess &helper, uint user, const QString &folder, const QStringList &args, int mask = -1)
    {
        const QString program = bin.filePath(QStringLiteral("export_helper"));
        if (!QFile::exists(program)) {
            ASSERT_TRUE(bin.isValid());
            ASSERT_EQ(::chmod(QFile::encodeName(bin.path()).constData(), 0755), 0);
            ASSERT_TRUE(QFile::copy(QStringLiteral(EXPORT_HELPER), program));
            ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);
        }
        helper.setWorkingDirectory(folder);
        helper.setChildProcessModifier([user, mask] {
            if (mask >= 0)
                ::umask(mode_t(mask));
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(3);
        });
        helper.start(program, args);
    }
    // A folder of the given mode that two users share, each with a database
    // of one room: first.db of user first, second.db of user second.
    static void shareBetween(const QTemporaryDir &shared, mode_t mode, uint first, uint second)
    {
        ASSERT_TRUE(shared.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), mode), 0);
        for (const auto &[name, user] : {std::pair<const char *, uint>{"first.db", first}, {"second.db", second}}) {
            {
                Database db(QStringLiteral("shared-") + QLatin1String(name));
                openSqlite(db, shared.filePath(QLatin1String(name)));
                db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
            }
            ASSERT_EQ(::chown(QFile::encodeName(shared.filePath(QLatin1String(name))).constData(), user, user), 0);
        }
    }
    // What the helper run as user in folder says first; it is then ended.
    QByteArray runAs(uint user, const QString &folder, const QStringList &args)
    {
        QProcess helper;
        startAs(helper, user, folder, args);
        const QByteArray said = firstLineOf(helper);
        helper.kill();
        helper.waitForFinished();
        return said;
    }
    // The four files in the working folder.
    QMap<QString, QByteArray> current() const
    {
        QMap<QString, QByteArray> all;
        for (const char *name : FileNames)
            all[QLatin1String(name)] = readFile(QLatin1String(name));
        return all;
    }
    // The old files and the database, and nothing else.
    QStringList oldFilesAndDatabase() const
    {
        QStringList names = old.keys();
        names << QStringLiteral("tersolins.db");
        names.sort();
        return names;
    }

    const QMap<QString, QByteArray> old = oldFiles();
    QTemporaryDir bin{QStringLiteral("/tmp/tersolins-bin-XXXXXX")};
};

TEST_F(ExportKilled, OldFilesStayWhole)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    {
        Database db(QStringLiteral("export-killed"));
        openSqlite(db);
        db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
        fillCleaning(db, 30000);
    }
    const QStringList expectedFiles = oldFilesAndDatabase();

    const struct {
        const char *why;
        int step;
    } cases[] = {
        {"after the first table is read", 1},
        {"after the four files are written, before any replaces its old file", 5},
        {"never: the export ends", 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QProcess helper;
        startExport(helper, {"tersolins.db", QString::number(c.step)});
        ASSERT_TRUE(helper.waitForStarted());
        QByteArray said;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            said += helper.readAllStandardOutput();
            return said.contains('\n') || helper.state() == QProcess::NotRunning;
        },
                                    60000));
        helper.kill();
        helper.waitForFinished();
        // A killed export leaves its marker, the sign of files that may not be of one export.
        QStringList files = expectedFiles;
        if (c.step < 99)
            files.prepend(QLatin1String(ExchangeLock::FileName));
        EXPECT_EQ(filesIn(QDir::currentPath()), files);
        if (c.step < 99) {
            EXPECT_TRUE(said.startsWith("stopped")) << said.constData();
            for (auto it = old.cbegin(); it != old.cend(); ++it)
                EXPECT_EQ(readFile(it.key()), it.value()) << it.key().toStdString();
        } else {
            EXPECT_EQ(said, QByteArray("exported\n"));
            EXPECT_TRUE(readFile("Rooms.txt").startsWith("101,2,2,"));
            EXPECT_EQ(readFile("Tersolins.txt").count("\r\n"), 30000);
            EXPECT_EQ(readFile("Archive.txt"), QByteArray());
        }
    }
}

// A sync of the disk that fails, also for the last of the four files, leaves
// all four old files as they were: every file is on the disk before the first
// one replaces its old file.
TEST_F(ExportKilled, AFailingSyncLeavesTheOldFiles)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    {
        Database db(QStringLiteral("export-sync"));
        openSqlite(db);
        db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
    }
    const struct {
        int failingSync;
        const char *said;
    } cases[] = {
        {1, "failed: Rooms.txt: Input/output error\n"},
        {4, "failed: Archive.txt: Input/output error\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failingSync);
        QProcess helper;
        startExport(helper, {"tersolins.db", "99", "sync=" + QString::number(c.failingSync)});
        ASSERT_TRUE(helper.waitForFinished(60000));
        EXPECT_EQ(helper.exitCode(), 1);
        EXPECT_EQ(helper.readAllStandardOutput(), QByteArray(c.said));
        EXPECT_EQ(filesIn(QDir::currentPath()), oldFilesAndDatabase());
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            EXPECT_EQ(readFile(it.key()), it.value()) << it.key().toStdString();
    }
}

// A rename that fails after others: the old files go back in place, also on
// a drive where no file gets a second name (FAT), where they are kept as
// copies; a file that cannot be put back either is named as such, and its old
// file stays under a name that the message gives, beside the export's marker
// left for the import to refuse the files.
TEST_F(ExportKilled, AFailingRenamePutsTheOldFilesBack)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    seedOneRoom(QStringLiteral("export-rename"));
    const QByteArray kept = "The old files were kept. The files were not exported.\n";
    // The renames count from 1 with Rooms.txt; the undo's follow the failed one.
    const struct {
        const char *why;
        QStringList faults;
        QByteArray said;
        QStringList leftNew;
        QStringList leftBeside;
    } cases[] = {
        {"the third fails", {"rename=3"}, "failed: The file Departures.txt could not be replaced: Input/output error. " + kept, {}, {}},
        {"the fourth fails without hard links", {"rename=4", "nolinks"}, "failed: The file Archive.txt could not be replaced: Input/output error. " + kept, {}, {}},
        {"the second fails and the first cannot go back", {"rename=2", "rename=3"}, "failed: The file Tersolins.txt could not be replaced: Input/output error. The old files could not be put back: "
                                                                                    "Rooms.txt (Input/output error; the old file stays as Rooms.txt.old). The four files are not of one export and must not be imported.\n",
         {"Rooms.txt"},
         {ExchangeLock::FileName, "Rooms.txt.old"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QProcess helper;
        startExport(helper, QStringList{"tersolins.db", "99"} + c.faults);
        ASSERT_TRUE(helper.waitForFinished(60000));
        EXPECT_EQ(helper.readAllStandardOutput(), c.said);
        EXPECT_EQ(helper.exitCode(), 1);
        QStringList files = oldFilesAndDatabase() + c.leftBeside;
        files.sort();
        EXPECT_EQ(filesIn(QDir::currentPath()), files);
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            if (c.leftNew.contains(it.key())) {
                EXPECT_TRUE(readFile(it.key()).startsWith("101,2,2,")) << it.key().toStdString();
                EXPECT_EQ(readFile(it.key() + ".old"), it.value()) << it.key().toStdString();
            } else
                EXPECT_EQ(readFile(it.key()), it.value()) << it.key().toStdString();
        }
    }

    // The import refuses the mixed files; the next export that ends replaces
    // them and clears the marker, and neither it nor the start-up clean-up
    // takes the old file that stayed.
    Globals::Language = QStringLiteral("English");
    Database conn(QStringLiteral("export-rename-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    expectRefusedAsMixed(conn);
    TableExchange::exportFiles(conn);
    cleanUpAsLater();
    EXPECT_EQ(filesIn(QDir::currentPath()), (QStringList{"Archive.txt", "Departures.txt", "Rooms.txt", "Rooms.txt.old", "Tersolins.txt", "tersolins.db"}));
    EXPECT_EQ(readFile("Rooms.txt.old"), old.value("Rooms.txt"));
    EXPECT_NO_THROW(TableExchange::importFiles(conn));
}

// An export killed between its renames: the folder holds files of two
// exports, the kept old files and the export's marker. The start-up clean-up
// leaves the kept files while the marker is there, the import refuses the
// files, and the next export that ends replaces them and clears the marker;
// the kept files then go with the next clean-up.
TEST_F(ExportKilled, AnExportKilledWhileReplacingIsRefusedUntilTheNextExport)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Globals::Language = QStringLiteral("Greek");
    {
        Database db(QStringLiteral("export-hold"));
        openSqlite(db);
        db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
    }
    QProcess helper;
    startExport(helper, {"tersolins.db", "99", "hold=2"});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_EQ(firstLineOf(helper), QByteArray("holding 2\n"));
    helper.kill();
    helper.waitForFinished();
    EXPECT_TRUE(readFile("Rooms.txt").startsWith("101,2,2,"));
    for (const char *name : {"Tersolins.txt", "Departures.txt", "Archive.txt"})
        EXPECT_EQ(readFile(name), old.value(name)) << name;
    // The four old files kept, and the new Tersolins.txt named for its rename.
    const QStringList kept = exportTemporaries();
    EXPECT_EQ(kept.size(), 5) << kept.join(' ').toStdString();

    cleanUpAsLater();
    EXPECT_EQ(exportTemporaries(), kept);
    EXPECT_TRUE(QFile::exists(ExchangeLock::FileName));

    Database conn(QStringLiteral("export-hold-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    conn.execute("UPDATE rooms SET room_pax = 5");
    expectRefusedAsMixed(conn);
    TableExchange::exportFiles(conn);
    EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    EXPECT_TRUE(readFile("Rooms.txt").startsWith("101,5,2,"));
    cleanUpAsLater();
    EXPECT_EQ(filesIn(QDir::currentPath()), oldFilesAndDatabase());
    TableExchange::importFiles(conn);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT room_pax FROM rooms"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
}

// An export that takes the folder over from an export that left its files
// mixed puts its own marker, which carries that one's records, in that one's
// place in one step: killed at any point, it leaves the sign that the files
// are mixed, and the import refuses them.
TEST_F(ExportKilled, AnExportKilledRightAfterTakingAnUnfinishedMarkerLeavesTheSign)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Globals::Language = QStringLiteral("English");
    seedOneRoom(QStringLiteral("export-takeover"));
    // An export put Rooms.txt in place and reached none of the others.
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        writeFile(it.key(), it.value());
    ExchangeLock::Marker left = ExchangeLock::Marker::own(ExchangeLock::Kind::Export);
    left.unfinished = true;
    for (const char *name : FileNames) {
        ExchangeLock::Placed placed{QStringLiteral("killed"), QLatin1String(name), FileIdentity()};
        if (placed.name == QLatin1String("Rooms.txt")) {
            ASSERT_TRUE(FileIdentity::of(placed.name, placed.file));
        }
        left.placed << placed;
    }
    writeFile(ExchangeLock::FileName, left.toText());
    QProcess helper;
    // The second link the export makes, after its marker's first try, which
    // found the one left: the second name of the old Rooms.txt.
    startExport(helper, {"tersolins.db", "99", "holdlink=2"}, false);
    ASSERT_TRUE(helper.waitForStarted());
    const qint64 pid = helper.processId();
    ASSERT_EQ(firstLineOf(helper), QByteArray("holding link 2\n"));
    helper.kill();
    helper.waitForFinished();
    ExchangeLock::Marker found;
    ASSERT_TRUE(ExchangeLock::Marker::parse(readFile(ExchangeLock::FileName), found));
    EXPECT_EQ(found.pid, pid);

    Database conn(QStringLiteral("export-takeover-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    expectRefusedAsMixed(conn);
    TableExchange::exportFiles(conn);
    EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    EXPECT_NO_THROW(TableExchange::importFiles(conn));
}

// An earlier version's export that did not end recorded no files: the
// import refuses the folder, and so it stays after an export that puts the
// old files back. The first export that puts all four of its files in place
// makes the folder whole: the marker goes, or, where it stays for a file kept
// for the user, no longer says the files are unknown.
TEST_F(ExportKilled, AnEarlierVersionsKilledExportGoesWithTheFirstExportThatEnds)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Globals::Language = QStringLiteral("English");
    seedOneRoom(QStringLiteral("export-earlier"));
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        writeFile(it.key(), it.value());
    QFile pidMax("/proc/sys/kernel/pid_max");
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    ExchangeLock::Marker earlier = ExchangeLock::Marker::own(ExchangeLock::Kind::Export);
    earlier.pid = pidMax.readAll().trimmed().toLongLong();
    const QByteArray earlierText = earlier.toText().replace("format 2\n", "");
    writeFile(ExchangeLock::FileName, earlierText);
    Database conn(QStringLiteral("export-earlier-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    const auto expectRefusedAsUnknown = [&] {
        try {
            TableExchange::importFiles(conn);
            ADD_FAILURE() << "imported";
        } catch (const ImportError &e) {
            EXPECT_EQ(e.message(), TableExchange::mixedFilesMessage(QDir::currentPath(), true));
        }
    };
    expectRefusedAsUnknown();

    // An export whose third rename fails puts the old files back: still unknown.
    QProcess helper;
    startExport(helper, {"tersolins.db", "99", "rename=3"}, false);
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitCode(), 1);
    EXPECT_EQ(current(), old);
    ExchangeLock::Marker left;
    ASSERT_TRUE(ExchangeLock::Marker::parse(readFile(ExchangeLock::FileName), left));
    EXPECT_TRUE(left.unfinished);
    EXPECT_TRUE(left.unknownFiles);
    expectRefusedAsUnknown();

    // An export that ends: the marker goes, the files import.
    TableExchange::exportFiles(conn);
    EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    EXPECT_NO_THROW(TableExchange::importFiles(conn));

    // Where the marker stays for a file kept for the user, it is no longer unknown.
    writeFile(ExchangeLock::FileName, earlierText);
    const QString kept = TempName::prefix(TempName::Export) + QStringLiteral("Kept01");
    writeFile(kept, "the user's old file\r\n");
    {
        ExchangeLock lock(QDir::currentPath(), ExchangeLock::Kind::Export);
        ASSERT_EQ(int(lock.acquire()), int(ExchangeLock::Outcome::Held));
        QVector<ExchangeLock::Placed> placed;
        for (const char *name : FileNames) {
            ExchangeLock::Placed p{QString(), QLatin1String(name), FileIdentity()};
            ASSERT_TRUE(FileIdentity::of(p.name, p.file));
            placed << p;
        }
        ASSERT_TRUE(lock.recordPlacing(placed));
        lock.keepForUser(QDir::current().filePath(kept));
    }
    ASSERT_TRUE(ExchangeLock::Marker::parse(readFile(ExchangeLock::FileName), left));
    EXPECT_TRUE(left.unfinished);
    EXPECT_FALSE(left.unknownFiles);
    EXPECT_EQ(left.kept, QStringList{kept});
    EXPECT_NO_THROW(TableExchange::importFiles(conn));
}

// An old file that could be put back neither in its place nor beside it (a
// drive without links, where the folder then takes no new name) stays under
// the temporary name that the message gives. The folder's marker names it:
// the export that follows leaves the marker, and the start-up clean-up the
// file, until the user has taken it.
TEST_F(ExportKilled, AnOldFileLeftUnderItsTemporaryNameStaysUntilTheUserTakesIt)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    Globals::Language = QStringLiteral("English");
    seedOneRoom(QStringLiteral("export-kept"));
    // Renames: 1 Rooms.txt, 2 Tersolins.txt fails, 3 the old Rooms.txt back
    // fails, 4 the old Rooms.txt to Rooms.txt.old fails.
    QProcess helper;
    startExport(helper, {"tersolins.db", "99", "nolinks", "rename=2", "rename=3", "rename=4"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QStringList kept = exportTemporaries();
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    EXPECT_EQ(helper.readAllStandardOutput(),
              "failed: The file Tersolins.txt could not be replaced: Input/output error. The old files could not be put back: "
              "Rooms.txt (Input/output error; the old file stays as "
                  + kept[0].toUtf8() + "). The four files are not of one export and must not be imported.\n");
    EXPECT_EQ(readFile(kept[0]), old.value("Rooms.txt"));

    Database conn(QStringLiteral("export-kept-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    expectRefusedAsMixed(conn);
    // The files of an export that ended are whole and import; the marker
    // stays for the kept file.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TableExchange::exportFiles(conn);
        cleanUpAsLater();
        EXPECT_EQ(readFile(kept[0]), old.value("Rooms.txt"));
        EXPECT_NO_THROW(TableExchange::importFiles(conn));
        EXPECT_TRUE(QFile::exists(ExchangeLock::FileName));
    }
    ExchangeLock::Marker marker;
    ASSERT_TRUE(ExchangeLock::Marker::parse(readFile(ExchangeLock::FileName), marker));
    EXPECT_TRUE(marker.unfinished);
    EXPECT_EQ(marker.kept, QStringList{kept[0]});

    // The user took the file: the next export ends as any.
    ASSERT_TRUE(QFile::rename(kept[0], "Rooms.txt.mine"));
    TableExchange::exportFiles(conn);
    EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    cleanUpAsLater();
    EXPECT_EQ(exportTemporaries(), QStringList());
    EXPECT_NO_THROW(TableExchange::importFiles(conn));
}

// In a folder that many users share, where only a file's owner removes it
// (the sticky bit, as /tmp), the old file of another user is kept as a copy
// of this user's: a second name of it could not be removed again. The export
// runs as an ordinary user against a file of a third that it may write.
TEST_F(ExportKilled, AnotherUsersFileInASharedStickyFolderLeavesNoNameBehind)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users and an export run as another user need root";
    const uint exporter = 65534, owner = 1234;
    QTemporaryDir shared(QStringLiteral("/tmp/tersolins-shared-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const auto at = [&](const QString &name) { return QFile::encodeName(shared.filePath(name)); };
    {
        Database db(QStringLiteral("export-sticky"));
        openSqlite(db, shared.filePath("tersolins.db"));
        db.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
    }
    ASSERT_EQ(::chown(at("tersolins.db").constData(), exporter, exporter), 0);
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        QFile file(shared.filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(it.value());
        file.close();
        const bool others = it.key() == "Archive.txt";
        ASSERT_EQ(::chown(at(it.key()).constData(), others ? owner : exporter, others ? owner : exporter), 0);
        ASSERT_EQ(::chmod(at(it.key()).constData(), others ? 0666 : 0644), 0);
    }
    QProcess helper;
    startAs(helper, exporter, shared.path(), {"tersolins.db", "99"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.readAllStandardOutput(), QByteArray("failed: The file Archive.txt could not be replaced: Operation not permitted. "
                                                         "The old files were kept. The files were not exported.\n"))
        << helper.readAllStandardError().toStdString();
    EXPECT_EQ(filesIn(shared.path()), oldFilesAndDatabase());
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        QFile file(shared.filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
    struct stat archive;
    ASSERT_EQ(::stat(at("Archive.txt").constData(), &archive), 0);
    EXPECT_EQ(archive.st_uid, owner);
}

// A killed export's marker refuses the import only while the files are
// mixed: some that it put in place beside others that it did not reach. The
// files of one that replaced nothing, and four files of another export put
// into the folder afterwards, are imported, and the import gives the marker up.
TEST_F(ExportKilled, AKilledExportIsRefusedOnlyWhereItLeftTheFilesMixed)
{
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    seedOneRoom(QStringLiteral("export-mixed"));
    Database conn(QStringLiteral("export-mixed-desk"));
    conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QStringLiteral("tersolins.db"));
    TableExchange::exportFiles(conn);
    const QMap<QString, QByteArray> ofAnotherExport = current();
    const auto roomPax = [&] {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT room_pax FROM rooms"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const struct {
        const char *why;
        QStringList args;
        const char *said;
        bool mixed;
    } cases[] = {
        {"killed after the four files are written, before any replaces its old file", {"tersolins.db", "5"}, "stopped at 5", false},
        {"killed after it replaced Rooms.txt", {"tersolins.db", "99", "hold=2"}, "holding 2", true},
    };
    for (const char *language : {"English", "Greek"})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.why) + ", " + language);
            Globals::Language = QLatin1String(language);
            conn.execute("UPDATE rooms SET room_pax = 5");
            QProcess helper;
            helper.setWorkingDirectory(QDir::currentPath());
            helper.start(QStringLiteral(EXPORT_HELPER), c.args);
            ASSERT_TRUE(firstLineOf(helper).startsWith(c.said)) << helper.readAllStandardError().toStdString();
            helper.kill();
            helper.waitForFinished();
            ASSERT_TRUE(QFile::exists(ExchangeLock::FileName));
            if (c.mixed) {
                expectRefusedAsMixed(conn);
                EXPECT_EQ(roomPax(), 5);
                // The user puts the four files of another export into the folder.
                for (auto it = ofAnotherExport.cbegin(); it != ofAnotherExport.cend(); ++it)
                    writeFile(it.key(), it.value());
            } else {
                EXPECT_EQ(current(), ofAnotherExport);
            }
            EXPECT_NO_THROW(TableExchange::importFiles(conn));
            EXPECT_EQ(roomPax(), 2);
            EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
        }
}

// A desk's export killed in a folder that many users share, where only a
// file's owner may replace it (the sticky bit, as /tmp): another user cannot
// take its marker over. The other user's export says so, with the system's
// reason and what to do, and the import reads the files, which the killed
// export did not touch.
TEST_F(ExportKilled, AnotherUsersKilledExportInAStickyFolderBlocksNothingForGood)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running the export as two other users needs root";
    const uint first = 65534, second = 1234;
    QTemporaryDir shared(QStringLiteral("/tmp/tersolins-shared-XXXXXX"));
    ASSERT_NO_FATAL_FAILURE(shareBetween(shared, 01777, first, second));
    const auto run = [&](uint user, const QStringList &args) { return runAs(user, shared.path(), args); };
    ASSERT_EQ(run(first, {"first.db", "99"}), QByteArray("exported\n"));
    ASSERT_TRUE(run(first, {"first.db", "1"}).startsWith("stopped")) << "the first user's export";
    ASSERT_TRUE(QFile::exists(shared.filePath(ExchangeLock::FileName)));

    EXPECT_EQ(run(second, {"second.db", "99"}),
              "failed: The marker file .tersolins-exchange-lock in the folder " + QFile::encodeName(shared.path())
                  + " was left by an export or import that did not end (computer " + QSysInfo::machineHostName().toUtf8()
                  + ") and cannot be replaced: Operation not permitted. Ask its owner or an administrator to delete it, "
                    "or export into another folder.\n");
    EXPECT_EQ(run(second, {"second.db", "99", "import"}), QByteArray("imported\n"));
    // The first user's next export takes its own marker over and ends.
    EXPECT_EQ(run(first, {"first.db", "99"}), QByteArray("exported\n"));
    EXPECT_FALSE(QFile::exists(shared.filePath(ExchangeLock::FileName)));
}

// A folder that many users share, where each may replace another's files (no
// sticky bit): a user whose umask lets nobody else read a new file still
// makes a marker that every desk reads. Another user then sees the export
// under way as in use, and takes the folder over once it is gone. A marker
// that cannot be read (left by an earlier version) is refused by name, with
// the system's reason and what to do.
TEST_F(ExportKilled, AnotherUsersMarkerIsReadWhateverTheUmaskAndAnUnreadableOneIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running the export as two other users needs root";
    const uint first = 65534, second = 1234;
    QTemporaryDir shared(QStringLiteral("/tmp/tersolins-shared-XXXXXX"));
    ASSERT_NO_FATAL_FAILURE(shareBetween(shared, 0777, first, second));
    const QByteArray marker = QFile::encodeName(shared.filePath(ExchangeLock::FileName));
    const auto said = [&](uint user, const QStringList &args) { return runAs(user, shared.path(), args); };
    ASSERT_EQ(said(first, {"first.db", "99"}), QByteArray("exported\n"));

    QProcess live;
    startAs(live, first, shared.path(), {"first.db", "1"}, 077);
    ASSERT_TRUE(firstLineOf(live).startsWith("stopped")) << "the first user's export";
    struct stat st;
    ASSERT_EQ(::stat(marker.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    EXPECT_EQ(said(second, {"second.db", "99"}),
              "failed: The folder " + QFile::encodeName(shared.path()) + " is in use by another desk's export or import (computer "
                  + QSysInfo::machineHostName().toUtf8() + ", marker file .tersolins-exchange-lock). Try again in a moment.\n");
    live.kill();
    live.waitForFinished();
    EXPECT_EQ(said(second, {"second.db", "99"}), QByteArray("exported\n"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(marker)));

    // A marker that only its owner may read.
    ASSERT_EQ(said(first, {"first.db", "1"}).left(7), QByteArray("stopped"));
    ASSERT_EQ(::chmod(marker.constData(), 0600), 0);
    const QByteArray english = "failed: The marker file .tersolins-exchange-lock in the folder " + QFile::encodeName(shared.path())
        + " cannot be read: Permission denied. Whether the export or import that made it is still under way cannot be "
          "told. If it is not, ask its owner or an administrator to delete it, or use another folder.\n";
    const QByteArray greek = "failed: Το αρχείο σήμανσης .tersolins-exchange-lock του φακέλου " + QFile::encodeName(shared.path())
        + " δεν μπορεί να διαβαστεί: Permission denied. Δεν φαίνεται αν η εξαγωγή ή εισαγωγή που το έφτιαξε γίνεται "
          "ακόμη. Αν δεν γίνεται, ζητήστε από τον κάτοχό του ή τον διαχειριστή να το διαγράψει, ή χρησιμοποιήστε άλλο "
          "φάκελο.\n";
    for (const QStringList &args : {QStringList{"second.db", "99"}, QStringList{"second.db", "99", "import"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(said(second, args), english);
        EXPECT_EQ(said(second, args + QStringList{"greek"}), greek);
    }
}

// A file replaced by someone else after the export replaced it: its old file
// cannot go back and stays beside it, never over a file of the user's.
TEST_F(ExportKilled, AnOldFileThatCannotGoBackStaysBesideIt)
{
    const struct {
        const char *why;
        bool usersOld;   // the user has a file "Rooms.txt.old" already
        QString keptAs;
    } cases[] = {
        {"a free name", false, "Rooms.txt.old"},
        {"the user's .old file is there", true, "Rooms.txt.old-2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        for (const QString &name : filesIn(QDir::currentPath()))
            QFile::remove(name);
        writeFile("Rooms.txt", "old\r\n");
        if (c.usersOld)
            writeFile("Rooms.txt.old", "the user's\r\n");
        {
            StagedFile out(QStringLiteral("Rooms.txt"), TempName::Export);
            ASSERT_TRUE(out.open() && out.write("new\r\n") && out.sync() && out.keepOld() && out.commit());
            ASSERT_TRUE(QFile::remove("Rooms.txt"));
            writeFile("Rooms.txt", "another's\r\n");
            EXPECT_FALSE(out.undo());
            EXPECT_EQ(out.errorString(), QStringLiteral("The file was replaced meanwhile"));
            EXPECT_EQ(out.keptFile(), QDir::current().absoluteFilePath(c.keptAs));
        }
        EXPECT_EQ(readFile("Rooms.txt"), QByteArray("another's\r\n"));
        EXPECT_EQ(readFile(c.keptAs), QByteArray("old\r\n"));
        if (c.usersOld) {
            EXPECT_EQ(readFile("Rooms.txt.old"), QByteArray("the user's\r\n"));
        }
        EXPECT_EQ(exportTemporaries(), QStringList());
    }
}

// A marker found in the folder: the desk that made it is at work, or gone.
class ExchangeMarker : public TempDirTest {};

TEST_F(ExchangeMarker, AMarkerFoundIsJudgedByItsDesk)
{
    using Kind = ExchangeLock::Kind;
    using Outcome = ExchangeLock::Outcome;
    using Marker = ExchangeLock::Marker;
    const ShortLockTimes times;
    QFile pidMax("/proc/sys/kernel/pid_max");
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const qint64 deadPid = pidMax.readAll().trimmed().toLongLong();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto marker = [](const std::function<void(Marker &)> &change) {
        Marker m = Marker::own(Kind::Export);
        change(m);
        return m.toText();
    };
    const auto elsewhere = [](Marker &m) {
        m.machine = QStringLiteral("0123456789abcdef");
        m.host = QStringLiteral("desk2");
        m.boot = QStringLiteral("another-boot");
        m.pid = 4321;
    };
    // The writer's own time in the marker, which no desk's judgement reads.
    const auto writtenAt = [](QByteArray text, qint64 time) {
        const int at = text.indexOf("refreshed ");
        text.replace(at, text.indexOf('\n', at) - at, "refreshed " + QByteArray::number(time));
        return text;
    };
    // A marker of the earlier version, which records no files.
    const auto earlier = [](QByteArray text) { return text.replace("format 2\n", ""); };
    const struct {
        const char *why;
        QByteArray text;
        bool refreshedWhileWaited;
        Outcome forExport;   // Held: taken over
        Outcome forImport;
    } cases[] = {
        {"a running process of this machine", marker([](Marker &m) { m.pid = ::getppid(); m.started = LocalProcess::startTicks(m.pid); }), false, Outcome::InUse, Outcome::InUse},
        // Left by a lock of this process that could not hold or give it up:
        // no lock of this process holds it, which must not keep it out.
        {"this process's marker that none of its locks holds", marker([](Marker &) {}), false, Outcome::Held, Outcome::Held},
        {"a process of this machine that is gone", marker([&](Marker &m) { m.pid = deadPid; }), false, Outcome::Held, Outcome::Held},
        {"a process number that a later process took", marker([](Marker &m) { m.started += 1; }), false, Outcome::Held, Outcome::Held},
        // Another boot of this machine's id and host name: this machine before
        // it started again, or a desk cloned from its system image.
        {"another boot of this machine, not refreshed while watched", marker([&](Marker &m) { m.boot = QStringLiteral("another-boot"); }), false, Outcome::Held, Outcome::Held},
        {"another boot of this machine, refreshed while watched", marker([&](Marker &m) { m.boot = QStringLiteral("another-boot"); }), true, Outcome::InUse, Outcome::InUse},
        {"an export left unfinished by a process that runs", marker([](Marker &m) { m.unfinished = true; }), false, Outcome::Held, Outcome::Held},
        {"an import of a process that is gone", marker([&](Marker &m) { m.kind = Kind::Import; m.pid = deadPid; }), false, Outcome::Held, Outcome::Held},
        {"another machine whose clock is an hour ahead, not refreshed while watched", writtenAt(marker(elsewhere), now + 3600000), false, Outcome::Held, Outcome::Held},
        {"another machine whose clock is behind, refreshed while watched", writtenAt(marker(elsewhere), now - 120000), true, Outcome::InUse, Outcome::InUse},
        {"another machine whose clock is ahead, refreshed while watched", writtenAt(marker(elsewhere), now + 3600000), true, Outcome::InUse, Outcome::InUse},
        {"a text cut short", "tersolins exch", false, Outcome::Held, Outcome::Held},
        {"an earlier version's export that is gone", earlier(marker([&](Marker &m) { m.pid = deadPid; })), false, Outcome::Held, Outcome::Mixed},
        {"an earlier version's import that is gone", earlier(marker([&](Marker &m) { m.kind = Kind::Import; m.pid = deadPid; })), false, Outcome::Held, Outcome::Held},
    };
    for (const auto &c : cases) {
        for (const Kind kind : {Kind::Export, Kind::Import}) {
            SCOPED_TRACE(std::string(c.why) + (kind == Kind::Export ? ", export" : ", import"));
            writeFile(ExchangeLock::FileName, c.text);
            QFile written(ExchangeLock::FileName);
            ASSERT_TRUE(written.open(QIODevice::ReadWrite));
            written.setFileTime(QDateTime::fromMSecsSinceEpoch(now - 120000), QFileDevice::FileModificationTime);
            written.close();
            std::atomic<bool> stop{false};
            std::thread other;
            if (c.refreshedWhileWaited)
                other = std::thread([&] {
                    for (int count = 1; !stop; ++count) {
                        QThread::msleep(50);
                        Marker m;
                        ASSERT_TRUE(Marker::parse(c.text, m));
                        m.count = count;
                        QFile f(ExchangeLock::FileName);
                        if (f.open(QIODevice::ReadWrite))
                            f.write(m.toText());
                    }
                });
            const QStringList before = filesIn(QDir::currentPath());
            bool expectedHeld = false;
            {
                ExchangeLock lock(QDir::currentPath(), kind);
                const Outcome outcome = lock.acquire();
                stop = true;
                if (other.joinable())
                    other.join();
                const Outcome expected = kind == Kind::Export ? c.forExport : c.forImport;
                EXPECT_EQ(int(outcome), int(expected));
                expectedHeld = expected == Outcome::Held;
                if (outcome == Outcome::Held) {
                    EXPECT_TRUE(lock.stillHeld());
                } else {
                    EXPECT_FALSE(lock.stillHeld());
                    EXPECT_EQ(filesIn(QDir::currentPath()), before);   // the marker found stays
                }
                if (expected == Outcome::InUse && c.text.contains("desk2")) {
                    EXPECT_EQ(lock.otherHost(), QStringLiteral("desk2"));
                }
            }
            // An export that took the folder over from an earlier version's
            // export that did not end, and did not end itself, leaves the
            // sign; any other desk that held the folder gives it up.
            Marker left;
            const bool keepsTheSign = kind == Kind::Export && c.forImport == Outcome::Mixed;
            if (keepsTheSign) {
                ASSERT_TRUE(Marker::parse(readFile(ExchangeLock::FileName), left));
                EXPECT_TRUE(left.unfinished);
                EXPECT_TRUE(left.unknownFiles);
                EXPECT_EQ(left.pid, QCoreApplication::applicationPid());
            } else if (expectedHeld) {
                EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
            }
            QFile::remove(ExchangeLock::FileName);
            EXPECT_EQ(exportTemporaries(), QStringList());
        }
    }

    // An export that ends clears the marker that it took over.
    writeFile(ExchangeLock::FileName, marker([&](Marker &m) { m.pid = deadPid; }));
    {
        ExchangeLock lock(QDir::currentPath(), Kind::Export);
        ASSERT_EQ(int(lock.acquire()), int(Outcome::Held));
    }
    EXPECT_EQ(filesIn(QDir::currentPath()), QStringList());

    // A lock of this process that holds the folder keeps its other locks out.
    {
        ExchangeLock held(QDir::currentPath(), Kind::Export);
        ASSERT_EQ(int(held.acquire()), int(Outcome::Held));
        for (const Kind kind : {Kind::Export, Kind::Import}) {
            ExchangeLock other(QDir::currentPath(), kind);
            EXPECT_EQ(int(other.acquire()), int(Outcome::InUse));
        }
        EXPECT_TRUE(held.stillHeld());
    }
    EXPECT_EQ(filesIn(QDir::currentPath()), QStringList());
}

// A marker's name that holds no regular file (a pipe, which a reader would
// wait on for good, a folder, a link to nowhere) is refused by its name at
// once, by the export and the import alike, and stays as it is.
TEST_F(ExchangeMarker, AMarkerThatIsNotAFileIsRefusedByNameAndNeverWaits)
{
    using Kind = ExchangeLock::Kind;
    const ShortLockTimes times;
    const QByteArray name = ExchangeLock::FileName;
    const struct {
        const char *kind;
        std::function<bool()> make;
    } cases[] = {
        {"pipe", [&] { return ::mkfifo(name.constData(), 0644) == 0; }},
        {"folder", [&] { return QDir().mkdir(QLatin1String(name)); }},
        {"link to nowhere", [&] { return ::symlink("nowhere", name.constData()) == 0; }},
        {"link to a marker", [&] {
             writeFile("elsewhere", ExchangeLock::Marker::own(Kind::Export).toText());
             return ::symlink("elsewhere", name.constData()) == 0;
         }},
    };
    const auto remove = [&] {
        if (::unlink(name.constData()) != 0)
            QDir().rmdir(QLatin1String(name));
    };
    for (const auto &c : cases) {
        for (const Kind kind : {Kind::Export, Kind::Import}) {
            SCOPED_TRACE(std::string(c.kind) + (kind == Kind::Export ? ", export" : ", import"));
            ASSERT_TRUE(c.make());
            auto outcome = std::async(std::launch::async, [&] {
                ExchangeLock lock(QDir::currentPath(), kind);
                return lock.acquire();
            });
            if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                ADD_FAILURE() << "still waiting";
                // A writer lets a reader of the pipe go; without the name a loop ends.
                const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                remove();
                if (writer >= 0)
                    ::close(writer);
            }
            EXPECT_EQ(int(outcome.get()), int(ExchangeLock::Outcome::NotAFile));
            struct stat st;
            EXPECT_EQ(::lstat(name.constData(), &st), 0);
            remove();
            QFile::remove("elsewhere");
            EXPECT_EQ(filesIn(QDir::currentPath()), QStringList());
        }
    }
    for (const char *language : {"English", "Greek"}) {
        Globals::Language = QLatin1String(language);
        ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
        Database conn(QStringLiteral("marker-pipe-") + QLatin1String(language));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("db")));
        openSqlite(conn, QStringLiteral("db/tersolins.db"));
        const QString said = Globals::IsGreek()
            ? QStringLiteral("Το .tersolins-exchange-lock στον φάκελο %1 δεν είναι αρχείο (είναι φάκελος, σωλήνωση ή σύνδεσμος) "
                             "και δεν μπορεί να κρατήσει τον φάκελο για την εξαγωγή ή την εισαγωγή. Διαγράψτε το και "
                             "δοκιμάστε ξανά.")
            : QStringLiteral(".tersolins-exchange-lock in the folder %1 is not a file (it is a folder, a pipe or a link) and "
                             "cannot hold the folder for the export or import. Delete it and try again.");
        for (const auto &write : {std::function<void()>([&] { TableExchange::exportFiles(conn); }),
                                  std::function<void()>([&] { TableExchange::importFiles(conn); })}) {
            try {
                write();
                ADD_FAILURE() << "done";
            } catch (const AppError &e) {
                EXPECT_EQ(e.message(), said.arg(QDir::currentPath()));
            }
        }
        remove();
    }
}

// A folder that cannot be written: the export fails with the system's own
// reason, and an import reads the files of another desk there, also where a
// killed import left its marker, which this desk cannot replace.
TEST_F(ExchangeMarker, AFolderThatCannotBeWrittenGivesTheSystemsReasonAndIsRead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only folder for root needs a read-only mount";
    const ShortLockTimes times;
    const QString folder = path("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder}) != 0)
        GTEST_SKIP() << "mount -t tmpfs failed";
    struct Unmount {
        QString dir;
        ~Unmount() { QProcess::execute("umount", {dir}); }
    } unmount{folder};
    QFile pidMax("/proc/sys/kernel/pid_max");
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    ExchangeLock::Marker killed = ExchangeLock::Marker::own(ExchangeLock::Kind::Import);
    killed.pid = pidMax.readAll().trimmed().toLongLong();
    const struct {
        const char *why;
        bool marker;
    } cases[] = {{"no marker", false}, {"a killed import's marker", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", folder}), 0);
        QFile::remove(ExchangeLock::markerPath(folder));
        if (c.marker) {
            QFile marker(ExchangeLock::markerPath(folder));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly)) << marker.errorString().toStdString();
            marker.write(killed.toText());
        }
        ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", folder}), 0);
        {
            ExchangeLock lock(folder, ExchangeLock::Kind::Export);
            EXPECT_EQ(int(lock.acquire()), int(ExchangeLock::Outcome::Failed));
            EXPECT_EQ(lock.errorString(), QStringLiteral("Read-only file system"));
        }
        ExchangeLock lock(folder, ExchangeLock::Kind::Import);
        EXPECT_EQ(int(lock.acquire()), int(ExchangeLock::Outcome::Held));
        EXPECT_TRUE(lock.stillHeld());
    }
}

// An import reads the four files one after the other: a name that holds
// another file after the reading than before it (another desk's export came
// and went meanwhile, which an import without a marker of its own, in a
// folder it cannot write, would not see) refuses the import as in use, and
// no table changes.
TEST_F(ExchangeMarker, AFileReplacedWhileTheImportReadsRefusesIt)
{
    Globals::Language = QStringLiteral("English");
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("db")));
    Database conn(QStringLiteral("import-replaced"));
    openSqlite(conn, QStringLiteral("db/tersolins.db"));
    conn.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) VALUES ('101', 2, 2, 45450, 45455)");
    TableExchange::exportFiles(conn);
    const QByteArray rooms = readFile("Rooms.txt");
    ASSERT_TRUE(rooms.startsWith("101,2,"));
    conn.execute("UPDATE rooms SET room_pax = 5");
    const auto roomPax = [&] {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT room_pax FROM rooms"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    // Another export's file, written as an export puts it in place: a new file under the name.
    const auto replace = [&](const char *name, const QByteArray &bytes) {
        writeFile("another", bytes);
        std::error_code error;
        std::filesystem::rename("another", name, error);
        ASSERT_FALSE(error) << error.message();
    };
    const struct {
        const char *why;
        int after;   // the files read
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a file already read", 2, "Rooms.txt", QByteArray(rooms).replace("101,2,", "101,7,")},
        {"a file not read yet", 1, "Archive.txt", "101,1,1/6/24\r\n"},
    };
    struct NoHook {
        ~NoHook() { TableExchange::setAfterReadingHook({}); }
    } noHook;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        bool replaced = false;
        TableExchange::setAfterReadingHook([&](int read) {
            if (read + 1 == c.after) {
                replace(c.name, c.bytes);
                replaced = true;
            }
        });
        try {
            TableExchange::importFiles(conn);
            ADD_FAILURE() << "imported";
        } catch (const ImportError &e) {
            EXPECT_EQ(e.message(), TableExchange::folderInUseMessage(QDir::currentPath(), QString()));
        }
        EXPECT_TRUE(replaced);
        EXPECT_EQ(roomPax(), 5);
        EXPECT_FALSE(QFile::exists(ExchangeLock::FileName));
    }
    // Read again, the files are one set: imported.
    TableExchange::setAfterReadingHook({});
    EXPECT_NO_THROW(TableExchange::importFiles(conn));
    EXPECT_EQ(roomPax(), 7);
}

// The reasons of the old files that the export keeps, in both languages.
TEST_F(ExchangeMarker, TheReasonsOfTheKeptFilesSpeakTheUsersLanguage)
{
    const struct {
        const char *language;
        const char *notKept;
        const char *replaced;
        const char *noFreeName;
    } cases[] = {
        {"English", "The old file was not kept", "The file was replaced meanwhile", "No free temporary name"},
        {"Greek", "Το παλιό αρχείο δεν κρατήθηκε", "Το αρχείο αντικαταστάθηκε στο μεταξύ", "Δεν βρέθηκε ελεύθερο προσωρινό όνομα"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Globals::Language = QLatin1String(c.language);
        for (const bool keep : {false, true}) {
            writeFile("Rooms.txt", "old\r\n");
            StagedFile out(QStringLiteral("Rooms.txt"), TempName::Export);
            ASSERT_TRUE(out.open() && out.write("new\r\n") && out.sync() && (!keep || out.keepOld()) && out.commit());
            if (keep) {
                ASSERT_TRUE(QFile::remove("Rooms.txt"));
                writeFile("Rooms.txt", "another's\r\n");
            }
            EXPECT_FALSE(out.undo());
            EXPECT_EQ(out.errorString(), QString::fromUtf8(keep ? c.replaced : c.notKept));
        }
        EXPECT_EQ(TempName::noFreeName(), QString::fromUtf8(c.noFreeName));
        QFile::remove("Rooms.txt.old");
    }
}

// The start-up clean-up judges a temporary by when its name was made: a
// second name made a moment ago of a file written long ago stays, and goes
// once it is old, unless an export's marker is in the folder.
TEST_F(ExchangeMarker, TheCleanUpLeavesAFreshSecondNameOfAnOldFile)
{
    writeFile("Rooms.txt", "old\r\n");
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time("Rooms.txt", hourAgo);
    const QString kept = TempName::prefix(TempName::Export) + QStringLiteral("Ab12Cd");
    std::filesystem::create_hard_link("Rooms.txt", QFile::encodeName(kept).toStdString());
    ASSERT_TRUE(QFileInfo(kept).lastModified() < QDateTime::currentDateTime().addSecs(-3000));

    BackupRestore::removeLeftovers(QString(), QString());
    EXPECT_TRUE(QFile::exists(kept));
    writeFile(ExchangeLock::FileName, ExchangeLock::Marker::own(ExchangeLock::Kind::Export).toText());
    cleanUpAsLater();
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(ExchangeLock::FileName));
    QFile::remove(ExchangeLock::FileName);
    cleanUpAsLater();
    EXPECT_EQ(filesIn(QDir::currentPath()), QStringList{"Rooms.txt"});
}

// The real progress: a modal dialog without a cancel button that neither
// Escape nor the close button ends, and events flow while it shows.
TEST(ExchangeProgress, DialogIsModalAndCannotBeClosed)
{
    QWidget window;
    window.show();
    DialogProgress progress(0);
    progress.begin(QStringLiteral("Εισαγωγή αρχείου"), 10);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    progress.advance(3);
    QProgressDialog *dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->findChild<QPushButton *>(), nullptr);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Εισαγωγή αρχείου"));
    EXPECT_EQ(dialog->value(), 3);

    dialog->close();
    QTest::keyClick(dialog, Qt::Key_Escape);
    progress.advance(4);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);

    progress.end();
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
