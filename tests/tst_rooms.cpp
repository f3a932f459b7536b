/*
 * Tests of the rooms editor dialog, run once for each database engine the fixture instantiates.
 * Each test seeds rooms, bookings, cleaning actions and archive rows through the fixture, starts
 * the program, and drives the dialog's widgets inside inEditor. It then checks what the list
 * showed, what the prompter recorded and what every table holds. Adding, deleting and renumbering
 * are covered, including refused numbers, failures injected halfway that must leave all tables
 * unchanged, edits from a list read before another connection changed the row, and Enter pressed
 * twice while a commit runs.
 */
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "RoomsStore.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTest>

// Adds two ways to change a number in column 0 of the grid DBGrid1: through its model directly, or
// through the editor the view itself opens.
class RoomsEditor : public BookingsTest {
protected:
    // Edits the number on a line of the list, as typing in the list does.
    static bool editNumber(QDialog &d, int row, const QString &number)
    {
        // setData on the grid's model takes the same path a committed edit takes. Its bool result
        // is what the renumbering tests check: true for a written number, false for a refused
        // number or a failed write.
        QAbstractItemModel *m = child<QTableView>(d, "DBGrid1")->model();
        return m->setData(m->index(row, 0), number, Qt::EditRole);
    }
    // Opens the list's editor on a line, as a double click does.
    static QLineEdit *openEditor(QTableView *view, int row)
    {
        const QModelIndex index = view->model()->index(row, 0);
        // Making the index current first keeps the view's selection on the row being edited, as a
        // double click would.
        view->setCurrentIndex(index);
        view->edit(index);
        // indexWidget gives the editor placed on that cell. When no QLineEdit opened, the failure
        // is recorded here and the caller's ASSERT_NE stops the test.
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
        EXPECT_NE(editor, nullptr);
        return editor;
    }
};

// The check at 38 guards mid(0, 4), so that a shorter creation list fails cleanly instead of
// comparing a truncated list.
TEST_P(RoomsEditor, WindowsAreCreatedInTheOrderOfTheProgram)
{
    startProgram();
    const QStringList order = program->creationOrder();
    ASSERT_GE(order.size(), 4);
    EXPECT_EQ(order.mid(0, 4), (QStringList{"frmCleaning", "frmRooms", "frmDates", "frmChangeRoomNumber"}));
}

TEST_P(RoomsEditor, AddsATrimmedNumberInItsPlaceWithEnter)
{
    // "9" and "100" bracket the new "12". The list that comes out as 9, 12, 100 shows the list is
    // not in plain text order, where "100" would come before "12" and "9".
    addRoom("9");
    addRoom("100");
    startProgram();
    QStringList shown;
    QString fieldAfter = "unset";
    inEditor([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Δωμάτια"));
        auto *number = child<QLineEdit>(d, "edNewRoom");
        child<QSpinBox>(d, "edPax")->setValue(3);
        number->setText(" 12 ");
        // Enter in the number field adds the room just as the button does. The blanks around " 12
        // " are dropped, room_pax comes from the spin box (3), and the booking fields start at
        // zero.
        QTest::keyClick(number, Qt::Key_Return);
        shown = listed(d);
        fieldAfter = number->text();
    });
    // Only the rooms dialog was shown: adding opens no question or message of its own.
    EXPECT_EQ(prompter.dialogs, QStringList{"frmRooms"});
    EXPECT_EQ(shown, (QStringList{"9", "12", "100"}));
    EXPECT_EQ(fieldAfter, QString());
    // The trailing blank in the filter matches the row for 12 alone, not one for 120 or 1200.
    EXPECT_EQ(dump("rooms").filter("room_number=12 "),
              QStringList{"room_number=12 room_pax=3 book_pax=0 book_baby=0 double_bed=0 arrival=0 departure=0"});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(RoomsEditor, NewNumberTakesAtMostEightCharactersAndBlankAddsNothing)
{
    startProgram();
    QString typed;
    inEditor([&](QDialog &d) {
        auto *number = child<QLineEdit>(d, "edNewRoom");
        // Nine characters are typed but the field keeps only the first eight, which is the limit
        // for a new number.
        QTest::keyClicks(number, "123456789");
        typed = number->text();
        // A number made only of blanks adds no row, yet the field is still emptied.
        number->setText("   ");
        child<QPushButton>(d, "btnNewRoom")->click();
        EXPECT_EQ(number->text(), QString());
    });
    EXPECT_EQ(typed, QStringLiteral("12345678"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rooms").toInt(), 0);
}

TEST_P(RoomsEditor, TakenNumberIsRefusedReportedAndTheListShown)
{
    addRoom("9");
    addRoom("10");
    startProgram();
    // dumpAll taken after startup is the baseline: a refused number must leave every table exactly
    // as it was.
    const QStringList before = dumpAll();
    QStringList shown;
    inEditor([&](QDialog &d) {
        child<QLineEdit>(d, "edNewRoom")->setText("9");
        child<QPushButton>(d, "btnNewRoom")->click();
        shown = listed(d);
    });
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(shown, (QStringList{"9", "10"}));
    EXPECT_EQ(dumpAll(), before);
}

// Checks that the delete asks first, that a No keeps the room, and that a Yes removes the room and
// its cleaning rows while its archive rows stay.
TEST_P(RoomsEditor, DeletingAsksAndTakesTheRoomsActionsButNotItsHistory)
{
    addRoom("9");
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels, "note");
    db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('12', :a, :d)",
                 {{"a", ActionCode::Arrival}, {"d", today - 20}});
    startProgram();
    // Room 9 was added without a booking, so only the booked room 12 is on the board at first.
    ASSERT_EQ(boardRooms(), QStringList{"12"});

    // The answers are used in order: the first delete gets No, the second gets Yes.
    prompter.yesNoAnswers = {false, true};
    QStringList afterNo, afterYes;
    inEditor([&](QDialog &d) {
        // The list holds 9 then 12, so moving to the last row selects room 12 for both deletes.
        child<QToolButton>(d, "nbLast")->click();   // the navigator moves to room 12
        child<QPushButton>(d, "btDelete")->click();
        afterNo = listed(d);
        child<QPushButton>(d, "btDelete")->click();
        afterYes = listed(d);
    });
    // Both deletes put the same question, title and text joined with '|'.
    EXPECT_EQ(prompter.questions, QStringList(2, QStringLiteral("Διαγραφή δωματίου|Να προχωρήσω;")));
    EXPECT_EQ(afterNo, (QStringList{"9", "12"}));
    EXPECT_EQ(afterYes, QStringList{"9"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive WHERE room_number = '12'").toInt(), 1);
    EXPECT_TRUE(boardRooms().isEmpty());   // the board followed when the editor closed
}

// The room goes first, its actions after it: a failure at the actions keeps both.
TEST_P(RoomsEditor, DeletingThatFailsHalfWayLeavesEveryTableAsItWas)
{
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels, "note");
    // The fixture makes the delete from cleaning fail. As the comment above says, the room's own
    // row is deleted first, so a partial delete would lose room 12 while its actions stayed.
    failOn("DELETE", "cleaning");
    startProgram();
    const QStringList before = dumpAll();
    prompter.yesNoAnswers = {true};
    QStringList shown;
    inEditor([&](QDialog &d) {
        child<QPushButton>(d, "btDelete")->click();
        shown = listed(d);
    });
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    // Equal dumps show that the room's delete, which ran before the failure, was undone along with
    // everything else.
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(shown, QStringList{"12"});
    EXPECT_EQ(boardRooms(), QStringList{"12"});
}

TEST_P(RoomsEditor, RenumberingCarriesTheActionsButNotTheHistory)
{
    addRoom("9");
    // The extra arguments appear in the dump at 165 as room_pax=4, book_pax=3, book_baby=1,
    // double_bed=1.
    bookRoom("12", today - 1, today + 3, 4, 3, 1, 1);
    addCleaning("12", today, ActionCode::Towels, "note");
    addCleaning("12", today + 1, ActionCode::Sheets);
    db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('12', :a, :d)",
                 {{"a", ActionCode::Departure}, {"d", today - 20}});
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('12', :d)", {{"d", today}});
    startProgram();
    bool edited = false;
    QStringList shown;
    inEditor([&](QDialog &d) {
        // Row 1 is room 12, since the list holds 9 then 12. The blanks in " 15 " are trimmed, as
        // they are when adding.
        edited = editNumber(d, 1, " 15 ");
        shown = listed(d);
    });
    EXPECT_TRUE(edited);
    EXPECT_EQ(shown, (QStringList{"9", "15"}));
    // dump sorts its rows as text, so "room_number=15" comes before "room_number=9".
    EXPECT_EQ(dump("rooms"), (QStringList{QStringLiteral("room_number=15 room_pax=4 book_pax=3 book_baby=1 double_bed=1 arrival=%1 departure=%2").arg(today - 1).arg(today + 3), "room_number=9 room_pax=2 book_pax=0 book_baby=0 double_bed=0 arrival=0 departure=0"}));
    // Both actions move to 15 with their days unchanged: one for today and one for today + 1.
    EXPECT_EQ(cleaningOf("15"), (QStringList{cleaningRow(0, ActionCode::Towels, "note"), cleaningRow(1, ActionCode::Sheets)}));
    // The archive and departures rows keep number 12: renumbering touches only the rooms and
    // cleaning tables.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM archive WHERE room_number = '12'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures WHERE room_number = '12'").toInt(), 1);
    // The board shows the room under its new number with its actions.
    EXPECT_EQ(boardRooms(), QStringList{"15"});
    EXPECT_EQ(BoardCells::textOf(win, "15", today), QStringLiteral("*Π"));
}

// The editor's list was read while room 9 was free; another desk books it
// before it is renumbered: the booking keeps its dates and persons.
TEST_P(RoomsEditor, RenumberingFromAnOlderListKeepsAnotherDesksBooking)
{
    // The second argument sets room_pax, which shows as room_pax=3 under the new number 19.
    addRoom("9", 3);
    addRoom("12");
    startProgram();
    bool edited = false;
    inEditor([&](QDialog &d) {
        // The other desk, on a connection of its own, after the list was read.
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 2, book_baby = 1, double_bed = 1 "
                     "WHERE room_number = '9'",
                     {{"a", today}, {"d", today + 4}});
        BoardCells::addRow(db(), "9", today + 1, ActionCode::Towels, QString());
        // Row 0 is still room 9 in the list read before the update. The dump at 192 shows the
        // renumbering wrote only the number, not the booking fields the list held earlier.
        edited = editNumber(d, 0, "19");
    });
    EXPECT_TRUE(edited);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(dump("rooms"), (QStringList{"room_number=12 room_pax=2 book_pax=0 book_baby=0 double_bed=0 arrival=0 departure=0", QStringLiteral("room_number=19 room_pax=3 book_pax=2 book_baby=1 double_bed=1 arrival=%1 departure=%2").arg(today).arg(today + 4)}));
    // The action added after the list was read also moves to 19, with its day (today + 1) kept.
    EXPECT_EQ(cleaningOf("19"), QStringList{cleaningRow(1, ActionCode::Towels)});
    EXPECT_EQ(boardRooms(), QStringList{"19"});
}

TEST_P(RoomsEditor, RenumberingToATakenNumberIsRefusedAndChangesNothing)
{
    addRoom("9");
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels);
    startProgram();
    const QStringList before = dumpAll();
    bool edited = true;
    QStringList shown;
    inEditor([&](QDialog &d) {
        // Renumbering 12 to 9, which room 9 already holds, returns false and reports one error.
        edited = editNumber(d, 1, "9");
        shown = listed(d);
    });
    EXPECT_FALSE(edited);
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(shown, (QStringList{"9", "12"}));
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(RoomsEditor, RenumberingThatFailsHalfWayLeavesEveryTableAsItWas)
{
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels);
    // The rooms update runs and the cleaning update fails, so a partial renumbering would leave
    // the actions under the old number.
    failOn("UPDATE", "cleaning");
    startProgram();
    const QStringList before = dumpAll();
    // With only room 12 stored, row 0 is room 12.
    inEditor([&](QDialog &d) { EXPECT_FALSE(editNumber(d, 0, "15")); });
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(RoomsEditor, EditingInTheListTakesEightCharactersButLeavesAnUntouchedNumberAlone)
{
    addRoom("9");
    // A number stored with a leading blank: opening and closing it unchanged must not trim it.
    addRoom(" 7");                                 // held with a blank: an imported room
    bookRoom("123456789", today - 1, today + 3);   // longer than the editor types: an imported room
    addCleaning("123456789", today, ActionCode::Towels);
    startProgram();
    const QStringList before = dumpAll();
    // dumpAll lists each table's name followed by its rows. Here "rooms" is at 0, its three rows
    // at 1 to 3 and "cleaning" at 4, which is why mid(1, 3) and mid(4) are used below.
    ASSERT_EQ(before.indexOf("cleaning"), 4);   // "rooms", its three rows, "cleaning", ...
    struct Case {
        int row;
        const char *typed;      // nullptr: the number is opened and closed unchanged
        const char *expected;   // the editor's text before Enter
    };
    // The rows are in list order: 0 is "9", 1 is " 7" and 2 is "123456789". The unchanged rows
    // come first, so the renumbering of row 0 does not move them before they are opened.
    const Case cases[] = {{2, nullptr, "123456789"}, {1, nullptr, " 7"}, {0, "123456789", "12345678"}};
    QStringList texts;
    QStringList shown;
    inEditor([&](QDialog &d) {
        auto *view = child<QTableView>(d, "DBGrid1");
        for (const Case &c : cases) {
            QLineEdit *editor = openEditor(view, c.row);
            ASSERT_NE(editor, nullptr);
            if (c.typed) {
                editor->selectAll();
                // The editor keeps eight of the nine characters typed, so row 0's text becomes
                // "12345678".
                QTest::keyClicks(editor, c.typed);
            }
            texts << editor->text();
            QTest::keyClick(editor, Qt::Key_Return);
            // Lets the commit started by Enter finish before the next row's editor opens.
            QCoreApplication::processEvents();
        }
        shown = listed(d);
    });
    EXPECT_EQ(texts, (QStringList{"123456789", " 7", "12345678"}));
    EXPECT_EQ(shown, (QStringList{"12345678", " 7", "123456789"}));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The long number kept its booking and its actions, " 7" stayed; room 9 took the eight characters typed.
    QStringList rooms = before.mid(1, 3);
    rooms.replaceInStrings("room_number=9 ", "room_number=12345678 ");
    rooms.sort();
    EXPECT_EQ(dump("rooms"), rooms);
    // Everything from the cleaning table on is unchanged: the long number's actions were not
    // moved.
    EXPECT_EQ(dumpAll().mid(4), before.mid(4));
    EXPECT_EQ(cleaningOf("123456789"), QStringList{cleaningRow(0, ActionCode::Towels)});
}

// Enter pressed twice before the program takes the first (quick typing, a
// busy server), and a renumbering whose message takes the focus from the
// line editor while its commit runs: each edit ends once, its number is
// written once, and Qt finds every editor its view's own.
TEST_P(RoomsEditor, AnEditEndsOnceWhateverComesBeforeItsCommit)
{
    addRoom("9");
    addRoom("12");
    addRoom("20");
    addRoom("30");
    startProgram();
    QStringList warnings;
    inEditor([&](QDialog &d) {
        auto *view = child<QTableView>(d, "DBGrid1");
        auto *other = child<QLineEdit>(d, "edNewRoom");
        // A real message box takes the focus.
        prompter.whileShowing = [other] { other->setFocus(); };
        d.activateWindow();
        // Focus changes only take effect in an active window, which the focus wait at 303 relies
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        struct Case {
            int row;
            const char *typed;
            bool goneMeanwhile;   // another desk deleted the room: a message
        };
        // In list order, row 3 is "30", row 1 is "12" and row 2 is "20". So 30 becomes 31, 12 to 9
        // is refused as taken, and 20 is deleted by another desk just before its Enter.
        const Case cases[] = {{3, "31", false}, {1, "9", false}, {2, "15", true}};
        // Collects Qt's warnings while the cases run. An empty result shows that no view was
        // handed an editor it did not own.
        const QtWarnings recorded;
        for (const Case &c : cases) {
            QLineEdit *editor = openEditor(view, c.row);
            ASSERT_NE(editor, nullptr);
            editor->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
            editor->selectAll();
            QTest::keyClicks(editor, c.typed);
            if (c.goneMeanwhile)
                db().execute("DELETE FROM rooms WHERE room_number = '20'");
            QTest::keyClick(editor, Qt::Key_Return);
            // The second Enter arrives before the first commit has been handled. The counts at 317
            // to 319 show each edit still commits once.
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        // The list is polled because the message and error boxes delay the last refresh. 20 is
        // gone, 12 stayed and 30 became 31.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed(d) == QStringList{"9", "12", "31"}; })) << listed(d).join(' ').toStdString();
        warnings = recorded.texts();
        prompter.whileShowing = nullptr;
    });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(prompter.errors.size(), 1) << prompter.errors.join('\n').toStdString();       // 9 is taken
    EXPECT_EQ(prompter.messages.size(), 1) << prompter.messages.join('\n').toStdString();   // 20 is gone
    // Exactly these three numbers exist, so 31 was written once and the refused 9 did not create a
    // second row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rooms WHERE room_number IN ('9', '12', '31')").toInt(), 3);
}

INSTANTIATE_ENGINES(RoomsEditor);
