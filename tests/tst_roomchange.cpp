/*
 * Tests moving a booked stay to another room. With a board cell selected, the room-change command
 * opens a dialog listing the free rooms. Pressing OK moves the booking and its cleaning actions to
 * the chosen room and puts a room-change action on today. chooseRoom queues a handler that records
 * what the dialog showed and presses OK. Other cases cover cancelling, Enter in the list, no free
 * room, no booked room, a failed statement rolled back, and a room booked by another connection
 * while the dialog is open.
 */
#include "ActionCode.h"
#include "BookingsFixture.h"
#include "BookingTexts.h"
#include "ChangeRoomNumber.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class RoomChangeTest : public BookingsTest {
protected:
    // Answers the room-change dialog by choosing `target` and pressing OK; records what it showed.
    void chooseRoom(const QString &target)
    {
        // target is captured by value because the handler runs later, when the dialog opens.
        prompter.dialogHandlers.push_back([this, target](QDialog &d) {
            shownRoom = child<QLabel>(d, "txtRoomNumber")->text();
            offered = items(child<QComboBox>(d, "dblupRooms"));
            preselected = child<QComboBox>(d, "dblupRooms")->currentText();
            choose(child<QComboBox>(d, "dblupRooms"), target);
            child<QPushButton>(d, "btnOK")->click();
            return d.result();
        });
    }
    // These are filled in by the chooseRoom handler and read after the trigger returns.
    QString shownRoom;
    QStringList offered;
    QString preselected;
};

TEST_P(RoomChangeTest, MovesAStayThatBeganEarlierWithItsActions)
{
    addRoom("30", 2);
    addRoom("9", 2);
    bookRoom("12", today - 1, today + 3, 4, 3, 1, 1);
    bookRoom("20", today - 2, today + 4);
    addCleaning("12", today - 1, ActionCode::Cleaning);
    addCleaning("12", today, ActionCode::Towels, "note of today");
    addCleaning("12", today + 1, ActionCode::Sheets, "later");
    // An archive row for room 12 must stay untouched by the move.
    db().execute("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('12', :a, 1)",
                 {{"a", ActionCode::Arrival}});
    startProgram();
    selectCell("12", today + 1);
    const int col = win->sgrdCleaning()->Col();
    const int row = win->sgrdCleaning()->Row();
    chooseRoom("30");
    win->actionNamed("mnRoomChange")->trigger();

    EXPECT_EQ(prompter.dialogs, QStringList{"frmChangeRoomNumber"});
    EXPECT_EQ(shownRoom, QStringLiteral("12"));
    // Only rooms with no stay are offered, 9 before 30, and the first one is preselected; the
    // booked room 20 is not offered.
    EXPECT_EQ(offered, (QStringList{"9", "30"}));
    EXPECT_EQ(preselected, QStringLiteral("9"));
    // Room 12 keeps its own room_pax of 4 but loses its booking; room 30 keeps its room_pax of 2
    // and takes over the book_pax, baby, double bed and dates.
    EXPECT_EQ(dump("rooms").filter(QRegularExpression("room_number=(12|30) ")), (QStringList{"room_number=12 room_pax=4 book_pax=4 book_baby=0 double_bed=0 arrival=0 departure=0", QStringLiteral("room_number=30 room_pax=2 book_pax=3 book_baby=1 double_bed=1 arrival=%1 departure=%2").arg(today - 1).arg(today + 3)}));
    // Today's row (and its note) gives way to the room-change action.
    EXPECT_EQ(cleaningOf("30"), (QStringList{cleaningRow(-1, ActionCode::Cleaning), cleaningRow(0, ActionCode::RoomChange), cleaningRow(1, ActionCode::Sheets, "later")}));
    EXPECT_TRUE(cleaningOf("12").isEmpty());
    // The archive still holds exactly its one row.
    EXPECT_EQ(dump("archive").size(), 1);
    EXPECT_EQ(BoardCells::textOf(win, "30", today), Globals::RoomChangeLabel);
    // The board keeps the same cell selected after the refresh.
    EXPECT_EQ(win->sgrdCleaning()->Col(), col);
    EXPECT_EQ(win->sgrdCleaning()->Row(), row);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(RoomChangeTest, AStayArrivingTodayGetsNoChangeRow)
{
    addRoom("30");
    bookRoom("12", today, today + 3);
    addCleaning("12", today, ActionCode::NoteOnly, "today");
    addCleaning("12", today + 1, ActionCode::Towels);
    startProgram();
    selectCell("12", today);
    chooseRoom("30");
    win->actionNamed("mnRoomChange1")->trigger();
    // For a stay arriving today, today's note row is dropped with no room-change row, and later
    // rows move unchanged.
    EXPECT_EQ(cleaningOf("30"), QStringList{cleaningRow(1, ActionCode::Towels)});
    EXPECT_EQ(boardRooms(), QStringList{"30"});
}

TEST_P(RoomChangeTest, NoFreeRoomClosesAtOnceAndChangesNothing)
{
    bookRoom("12", today - 1, today + 3);
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    chooseRoom("30");
    win->actionNamed("mnRoomChange")->trigger();
    // With no free room the dialog never reaches the prompter and no message is shown.
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(RoomChangeTest, ClosingWithoutOKWritesNothing)
{
    addRoom("30");
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels);
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    // Rejecting the dialog must leave every table as it was.
    prompter.dialogHandlers.push_back([](QDialog &) { return int(QDialog::Rejected); });
    win->actionNamed("mnRoomChange")->trigger();
    EXPECT_EQ(prompter.dialogs, QStringList{"frmChangeRoomNumber"});
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(boardRooms(), QStringList{"12"});
}

TEST_P(RoomChangeTest, EnterInTheListKeepsTheDialogOpen)
{
    addRoom("30");
    bookRoom("12", today - 1, today + 3);
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    bool openAfterEnter = false;
    prompter.dialogHandlers.push_back([&](QDialog &d) {
        d.show();
        auto *rooms = child<QComboBox>(d, "dblupRooms");
        rooms->setFocus();
        // Return in the room list must not accept the dialog.
        QTest::keyClick(rooms, Qt::Key_Return);
        openAfterEnter = d.isVisible();
        d.reject();
        return d.result();
    });
    win->actionNamed("mnRoomChange")->trigger();
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(RoomChangeTest, WithoutABookedRoomNothingHappens)
{
    addRoom("30");
    addRoom("31");
    startProgram();
    const QStringList before = dumpAll();
    chooseRoom("31");
    win->actionNamed("mnRoomChange")->trigger();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(RoomChangeTest, AFailureInTheMoveLeavesEveryTableAsItWas)
{
    addRoom("30");
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels);
    addCleaning("12", today + 1, ActionCode::Sheets);
    failOn("INSERT", "cleaning");   // the room-change row, the last statement
    startProgram();
    selectCell("12", today);
    const QStringList before = dumpAll();
    chooseRoom("30");
    win->actionNamed("mnRoomChange")->trigger();
    // The whole move is rolled back, including the statements that ran before the failing insert.
    EXPECT_EQ(dumpAll(), before);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(boardRooms(), QStringList{"12"});
}

// Another desk books the chosen room while the dialog is open: its booking
// stays, the stay stays where it was, and the change says why.
TEST_P(RoomChangeTest, ARoomBookedByAnotherDeskMeanwhileIsNotTakenOver)
{
    addRoom("30");
    bookRoom("12", today - 1, today + 3);
    addCleaning("12", today, ActionCode::Towels);
    startProgram();
    selectCell("12", today);
    QStringList before;
    prompter.dialogHandlers.push_back([&](QDialog &d) {
        choose(child<QComboBox>(d, "dblupRooms"), "30");
        // The other desk, on a connection of its own, after the list was read.
        db().execute("UPDATE rooms SET arrival = :a, departure = :d, book_pax = 1 WHERE room_number = '30'",
                     {{"a", today}, {"d", today + 5}});
        before = dumpAll();
        child<QPushButton>(d, "btnOK")->click();
        return d.result();
    });
    win->actionNamed("mnRoomChange")->trigger();
    ASSERT_FALSE(before.isEmpty());
    // Pressing OK after the other connection's update changes nothing further.
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(dump("rooms").filter("room_number=30 "),
              QStringList{QStringLiteral("room_number=30 room_pax=2 book_pax=1 book_baby=0 double_bed=0 arrival=%1 departure=%2")
                              .arg(today)
                              .arg(today + 5)});
    EXPECT_EQ(cleaningOf("12"), QStringList{cleaningRow(0, ActionCode::Towels)});
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Το δωμάτιο 30 δεν είναι πια ελεύθερο. Η αλλαγή δωματίου δεν έγινε.")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    // The board shows both bookings as the database holds them.
    QStringList shown = boardRooms();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"12", "30"}));
}

TEST(RoomChangeTexts, NoLongerFreeInBothLanguages)
{
    // The flag picks the language: false gives English, true gives Greek.
    EXPECT_EQ(BookingTexts::roomNoLongerFree("Σ1", false), QStringLiteral("Room Σ1 is no longer free. The room was not changed."));
    EXPECT_EQ(BookingTexts::roomNoLongerFree("7", true),
              QStringLiteral("Το δωμάτιο 7 δεν είναι πια ελεύθερο. Η αλλαγή δωματίου δεν έγινε."));
}

TEST_P(RoomChangeTest, LabelsInTheLanguageOfStartUp)
{
    // The labels follow the language stored in the database when the program starts.
    prepareDatabase("English");
    startProgram();
    EXPECT_EQ(frmChangeRoomNumber->findChild<QLabel *>("lbFromRoom")->text(), QStringLiteral("From room"));
    EXPECT_EQ(frmChangeRoomNumber->findChild<QLabel *>("lbToRoom")->text(), QStringLiteral("To room"));
}

INSTANTIATE_ENGINES(RoomChangeTest);
