// Two desks on one database: another desk, on a connection of its own, changes
// what this desk's departure question, rooms editor or history question showed
// before the user acts on it. The command then writes nothing, says what happened, and shows
// the database again (the board, the editor's list).
#include "ActionCode.h"
#include "ArchiveTable.h"
#include "BookingsFixture.h"
#include "BackupRestore.h"
#include "BookingTexts.h"
#include "Departures.h"
#include "RoomsStore.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

class TwoDesks : public BookingsTest {
protected:
    // Room 12 leaves today, 14 tomorrow; 25 and 30 are free.
    void seed()
    {
        // Clears every table the comparisons read before booking, so each case in the loop starts
        // from the same rows whatever the previous case or the other desk left behind.
        for (const char *table : {"rooms", "cleaning", "archive", "departures"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        bookRoom("12", today - 3, today);
        addCleaning("12", today - 1, ActionCode::Towels, "kept");
        bookRoom("14", today - 1, today + 1);
        addRoom("25");
        addRoom("30");
        // The history starts with one row, for room 30, so it is not empty before either desk
        // acts.
        db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('30', :a, :d)",
                     {{"a", ActionCode::Arrival}, {"d", today - 40}});
    }

    // What the other desk does, each as this program does it.
    void otherProcessesDepartures()
    {
        // Uses the program's own due-room query and processing, so rooms and history change as
        // they would after a second desk's F3.
        Departures::process(db(), today, Departures::dueRooms(db(), today).rooms);
    }
    // With 14 leaving today it becomes due as well, so the due set differs from the one this desk
    // asked about, which held only 12.
    void otherShortens14() { db().execute("UPDATE rooms SET departure = :d WHERE room_number = '14'", {{"d", today}}); }
    // Moving 12's departure two days on leaves no room due today.
    void otherExtends12() { db().execute("UPDATE rooms SET departure = :d WHERE room_number = '12'", {{"d", today + 2}}); }
    void otherMoves12To25()
    {
        // The three updates go in one transaction. This desk never sees a half-done move:
        // afterwards 25 carries 12's stay and cleaning rows, and 12 has arrival and departure 0.
        db().transaction();
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 2 WHERE room_number = '25'",
                     {{"a", today - 3}, {"d", today}});
        db().execute("UPDATE rooms SET book_pax = room_pax, arrival = 0, departure = 0 WHERE room_number = '12'");
        db().execute("UPDATE cleaning SET room_number = '25' WHERE room_number = '12'");
        db().commit();
    }
    void otherBooks25()
    {
        // Books 25 from today and gives it a cleaning row, so the editor's Delete on 25 now meets
        // an occupied room.
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 1 WHERE room_number = '25'",
                     {{"a", today}, {"d", today + 5}});
        addCleaning("25", today + 1, ActionCode::Sheets);
    }
    void otherRenumbers25() { db().execute("UPDATE rooms SET room_number = '26' WHERE room_number = '25'"); }
    void otherDeletes25() { db().execute("DELETE FROM rooms WHERE room_number = '25'"); }
    // Empties the history through ArchiveTable itself, handing removeAll the row count read at
    // that moment.
    void otherEmptiesTheHistory() { ArchiveTable(db()).removeAll(ArchiveTable(db()).count()); }

    // Finds the row by the number's position in listed(d), so this relies on listed giving the
    // grid's rows in the grid's order.
    static void selectListed(QDialog &d, const QString &number)
    {
        auto *view = child<QTableView>(d, "DBGrid1");
        view->setCurrentIndex(view->model()->index(int(listed(d).indexOf(number)), 0));
    }
    QStringList roomNumbers()
    {
        QStringList numbers;
        // Sorting by length first and then by text puts numbers in numeric order, for example 12,
        // 14, 25, 27, 30 rather than text order, which is the order the editor's list is compared
        // against.
        QSqlQuery q = db().exec("SELECT room_number FROM rooms ORDER BY LENGTH( room_number ), room_number");
        while (q.next())
            numbers << q.value(0).toString();
        return numbers;
    }
    QStringList bookedRooms()
    {
        QStringList numbers;
        // A room counts as booked when its arrival is nonzero. The list is sorted so it can be
        // compared with the sorted board whatever order either returns.
        QSqlQuery q = db().exec("SELECT room_number FROM rooms WHERE arrival <> 0");
        while (q.next())
            numbers << q.value(0).toString();
        numbers.sort();
        return numbers;
    }
};

// Each command against each change that another desk can make between this
// desk's reading and its write.
TEST_P(TwoDesks, ACommandOnWhatAnotherDeskChangedMeanwhileWritesNothing)
{
    enum class Command {
        Departures,     // F3, answered Yes while the other desk acts
        DeleteRoom,     // the rooms editor's Delete on room 25, answered Yes
        RenumberRoom,   // the rooms editor's list: room 25 typed as 27
        AddRoom,        // the rooms editor's new number 27
        EmptyHistory    // the History menu's deletion, answered Yes
    };
    // The expected texts use the argument true, the Greek form, as the InBothLanguages test below
    // shows.
    const QString departuresChanged = BookingTexts::departuresChangedMeanwhile(true);
    const QString gone25 = BookingTexts::roomGoneMeanwhile("25", true);
    const QString changed25 = BookingTexts::stayChangedMeanwhile("25", true);
    const QString historyChanged = ArchiveTable::changedMeanwhileMessage(true);
    // Each case pairs one command with one change by the other desk and the single message the
    // user should then see.
    struct Case {
        const char *name;
        Command command;
        std::function<void()> other;
        QString message;   // empty: the engine's refusal, shown as an error
    } cases[] = {
        {"departures, the other desk processed them", Command::Departures, [this] { otherProcessesDepartures(); }, departuresChanged},
        {"departures, 14 became due", Command::Departures, [this] { otherShortens14(); }, departuresChanged},
        {"departures, 12 no longer due", Command::Departures, [this] { otherExtends12(); }, departuresChanged},
        {"departures, 12 moved to 25", Command::Departures, [this] { otherMoves12To25(); }, departuresChanged},
        {"delete, 25 booked", Command::DeleteRoom, [this] { otherBooks25(); }, changed25},
        {"delete, 25 renumbered", Command::DeleteRoom, [this] { otherRenumbers25(); }, gone25},
        {"delete, 25 deleted", Command::DeleteRoom, [this] { otherDeletes25(); }, gone25},
        {"renumber, 25 renumbered", Command::RenumberRoom, [this] { otherRenumbers25(); }, gone25},
        {"renumber, 25 deleted", Command::RenumberRoom, [this] { otherDeletes25(); }, gone25},
        {"add, 27 added by the other desk", Command::AddRoom, [this] { addRoom("27"); }, QString()},
        {"history, the other desk processed the departures", Command::EmptyHistory, [this] { otherProcessesDepartures(); }, historyChanged},
        {"history, the other desk emptied it", Command::EmptyHistory, [this] { otherEmptiesTheHistory(); }, historyChanged},
    };
    // The first seed gives the program data to open on. Each case then reseeds and reloads the
    // board, so this desk reads fresh rows before the other desk acts.
    seed();
    startProgram();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seed();
        win->LoadRooms();
        win->RefreshGrid();
        // Clears the recorded prompts so that the counts checked below cover only this case's
        // command.
        prompter.messages.clear();
        prompter.errors.clear();
        prompter.questions.clear();
        prompter.dialogHandlers.clear();

        QStringList after;   // the tables as the other desk left them
        // Runs the other desk's change and snapshots every table straight after it. The final
        // comparison against this snapshot shows that this desk wrote nothing afterwards.
        const auto other = [&] {
            c.other();
            after = dumpAll();
        };
        QStringList shown;   // the editor's list at its end
        switch (c.command) {
        case Command::Departures:
            // One Yes answer is queued. The other desk acts while the confirmation is open,
            // between this desk's reading and its write.
            prompter.yesNoAnswers = {true};
            prompter.whileAsking = other;
            win->actionNamed("mnDeparture")->trigger();
            prompter.whileAsking = nullptr;
            // Exactly one question means the command did not ask again after finding the change.
            EXPECT_EQ(prompter.questions.size(), 1);
            break;
        case Command::DeleteRoom:
            inEditor([&](QDialog &d) {
                selectListed(d, "25");
                prompter.yesNoAnswers = {true};
                prompter.whileAsking = other;
                child<QPushButton>(d, "btDelete")->click();
                prompter.whileAsking = nullptr;
                shown = listed(d);
            });
            break;
        case Command::RenumberRoom:
            inEditor([&](QDialog &d) {
                // The change happens inside the open editor, after its list was read, so the list
                // still shows 25 when the edit is made.
                other();
                QAbstractItemModel *m = child<QTableView>(d, "DBGrid1")->model();
                // setData returning false is how the model reports that the renumbering was
                // refused.
                EXPECT_FALSE(m->setData(m->index(int(listed(d).indexOf("25")), 0), "27", Qt::EditRole));
                // The list is read again once the edit has ended.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(d).contains("25"); }, 2000));
                shown = listed(d);
            });
            break;
        case Command::AddRoom:
            inEditor([&](QDialog &d) {
                // Here the other desk adds 27 after the editor opened. This desk's add of the same
                // number is left to the database to reject.
                other();
                child<QLineEdit>(d, "edNewRoom")->setText("27");
                child<QPushButton>(d, "btnNewRoom")->click();
                shown = listed(d);
            });
            break;
        case Command::EmptyHistory:
            prompter.yesNoAnswers = {true};
            prompter.whileAsking = other;
            win->actionNamed("mnArchiveDelete")->trigger();
            prompter.whileAsking = nullptr;
            EXPECT_EQ(prompter.questions.size(), 1);
            break;
        }

        // Guards against a case whose other action never ran. An empty snapshot would make the
        // table comparison meaningless.
        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(dumpAll(), after);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
            EXPECT_EQ(prompter.errors.size(), 1);
        } else {
            EXPECT_EQ(prompter.messages, QStringList{c.message});
            EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        }
        // Editor commands must also leave the editor listing exactly what the table now holds,
        // which shows that the list was read again after the refusal.
        if (c.command == Command::DeleteRoom || c.command == Command::RenumberRoom || c.command == Command::AddRoom) {
            EXPECT_EQ(shown, roomNumbers());
        }
        if (c.command == Command::EmptyHistory)
            continue;   // the board shows no history and is not built again
        // The board shows the rooms as the other desk left them.
        QStringList board = boardRooms();
        // Sorted because only the set of rooms matters and bookedRooms is sorted too.
        board.sort();
        EXPECT_EQ(board, bookedRooms());
    }
}

// With nothing changed meanwhile each command still does its work.
TEST_P(TwoDesks, WithoutAnotherDeskTheCommandsStillWrite)
{
    // With no second desk, F3 is answered Yes and should process 12, the only room due.
    seed();
    startProgram();
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_EQ(bookedRooms(), QStringList{"14"});
    // Room 12's departure must have written its rows into the history.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive WHERE room_number = '12'").toInt(), 3);
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnArchiveDelete")->trigger();
    // The history deletion, answered Yes, empties the whole archive, including the seeded row for
    // 30.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive").toInt(), 0);

    QStringList shown;
    inEditor([&](QDialog &d) {
        QAbstractItemModel *m = child<QTableView>(d, "DBGrid1")->model();
        // Unlike in the conflict test, the same renumbering of 25 to 27 now succeeds. Room 30 is
        // then selected and deleted.
        EXPECT_TRUE(m->setData(m->index(int(listed(d).indexOf("25")), 0), "27", Qt::EditRole));
        selectListed(d, "30");
        prompter.yesNoAnswers = {true};
        child<QPushButton>(d, "btDelete")->click();
        shown = listed(d);
    });
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // 25 became 27 and 30 is gone; 12 and 14 remain, in length-then-text order.
    EXPECT_EQ(shown, (QStringList{"12", "14", "27"}));
    EXPECT_EQ(roomNumbers(), shown);
}

TEST(TwoDeskTexts, InBothLanguages)
{
    // Each text is checked with false, the English form, and true, the Greek form. The room number
    // is passed through as given, non-Latin letters included.
    EXPECT_EQ(ArchiveTable::changedMeanwhileMessage(false), QStringLiteral("Another desk changed the history meanwhile. Nothing was deleted."));
    EXPECT_EQ(ArchiveTable::changedMeanwhileMessage(true), QStringLiteral("Άλλη θέση εργασίας άλλαξε στο μεταξύ το ιστορικό. Δεν διαγράφηκε τίποτα."));
    EXPECT_EQ(BookingTexts::departuresChangedMeanwhile(false),
              QStringLiteral("Another desk changed the departures meanwhile. Nothing was changed; check the board and try again."));
    EXPECT_EQ(BookingTexts::departuresChangedMeanwhile(true),
              QStringLiteral("Άλλη θέση εργασίας άλλαξε στο μεταξύ τις αναχωρήσεις. Δεν έγινε καμία αλλαγή· δείτε τον πίνακα και ξαναδοκιμάστε."));
    EXPECT_EQ(BookingTexts::roomGoneMeanwhile("Σ1", false),
              QStringLiteral("Another desk renumbered or deleted room Σ1 meanwhile. Nothing was changed."));
    EXPECT_EQ(BookingTexts::roomGoneMeanwhile("7", true),
              QStringLiteral("Άλλη θέση εργασίας άλλαξε τον αριθμό ή διέγραψε στο μεταξύ το δωμάτιο 7. Δεν έγινε καμία αλλαγή."));
}

class TwoDeskFiles : public TempDirTest {};

// Two desks back up one database into one folder at the same moment: each
// copy is made whole under a name of its own and then takes the backup's
// name, so the backup is always one of the two, whole, and nothing else stays.
TEST_F(TwoDeskFiles, TwoBackupsIntoOneFolderAtOnceLeaveOneWholeBackup)
{
    {
        // Builds the source database in its own scope, so that connection ends before the desks
        // open theirs. One room gets 20000 cleaning rows, which makes the file large and the two
        // copies more likely to overlap.
        Database seed(QStringLiteral("seed"));
        openSqlite(seed);
        seed.execute("INSERT INTO rooms (room_number) VALUES ('7')");
        // The recursive query counts 1 to 20000. printf pads each value with zeros to 80 digits,
        // giving every row a long note.
        seed.execute("WITH RECURSIVE n(value) AS (SELECT 1 UNION ALL SELECT value + 1 FROM n WHERE value < 20000) "
                     "INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "SELECT '7', value, :a, printf('%.80d', value) FROM n",
                     {{"a", ActionCode::Towels}});
    }
    QDir().mkpath(path("backup"));
    const QString backup = path("backup/tersolins.db");
    // Each thread writes only its own slot, so no lock is needed. made counts successful backups
    // and error keeps the last failure text.
    struct Desk {
        int made = 0;
        std::string error;
    };
    Desk desks[2];
    // Acts as a barrier: each thread opens its connection, increments ready, and spins until both
    // have done so, so the backups start together.
    std::atomic<int> ready{0};
    const auto work = [&](int i) {
        try {
            Database desk(QStringLiteral("backup-desk-%1").arg(i));
            openSqlite(desk);
            ++ready;
            while (ready < 2)
                std::this_thread::yield();
            // Eight rounds per desk give the two copies many chances to meet in the folder.
            for (int k = 0; k < 8; ++k) {
                QString why;
                if (BackupRestore::backupSqlite(desk, backup, &why))
                    ++desks[i].made;
                else
                    desks[i].error = why.toStdString();
            }
        } catch (const std::exception &e) {
            desks[i].error = e.what();
            // Incrementing here stops the other thread spinning forever if this one failed before
            // reaching the barrier.
            ++ready;
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    for (const Desk &d : desks) {
        // Every round of both desks must have succeeded, with no failure recorded.
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.made, 8);
    }
    // The file left behind must be a whole backup. Listing hidden files as well shows that no
    // working copies stayed in the folder.
    EXPECT_TRUE(BackupRestore::isSqliteBackup(backup));
    EXPECT_EQ(QDir(path("backup")).entryList(QDir::Files | QDir::Hidden), QStringList{"tersolins.db"});
}

INSTANTIATE_ENGINES(TwoDesks);
