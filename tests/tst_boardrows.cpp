#include "TestSupport.h"
#include "AppError.h"
#include "BoardBuilder.h"
#include "BoardModel.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "RoomTable.h"
#include "RowCursor.h"

// How a build reads table cleaning on each engine: which rows it draws, which
// it leaves alone and which it deletes.
class BoardRows : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Globals::Language = QStringLiteral("Greek");
        Globals::ApplyLanguageTexts();
    }
    void room(const QString &number, double arrival, double departure)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                     "VALUES (:n, 2, 2, :a, :d)", {{"n", number}, {"a", arrival}, {"d", departure}});
    }
    void action(const QString &number, double day, int code, const QString &note = QStringLiteral(""))
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:n, :d, :c, :note)", {{"n", number}, {"d", day}, {"c", code}, {"note", note}});
    }
    BoardBuilder::Result build()
    {
        rooms.load(db(), Globals::OrderByRoom);
        return BoardBuilder::build(model, rooms, db(), false, T);
    }
    const double T = 45400;
    RoomTable rooms;
    BoardModel model;
};

TEST_P(BoardRows, RowsAreDrawnKeptOrDeletedByTheirRoom)
{
    const QString longRoom = QStringLiteral("Σουίτα-Ανατολική-1");   // longer than 16 bytes
    room("1", T, T + 3);
    room(longRoom, T, T + 3);
    room("9", 0, 0);                            // free
    action("1", T + 1, 1, "  ");                // a note of blanks counts
    action(longRoom, T + 2, 10);
    action("9", T + 1, 0);                      // a free room's row stays, undrawn
    action("1", T + 10, 0);                     // after the board's last day: stays, undrawn
    action("gone", T + 1, 0);                   // no such room: deleted
    action("gone", T + 2, 15);                  // note-only without a note: passed over
    action("1", T + 2, 15, "μήνυμα");           // note-only with a note on an empty day

    const BoardBuilder::Result r = build();
    EXPECT_TRUE(r.readCleaning);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.colCount(), 5);
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(model.cell(2, 1), QStringLiteral("*Π"));
    EXPECT_EQ(model.cell(3, 1), QStringLiteral("*"));
    EXPECT_EQ(model.cell(0, 2), longRoom);
    EXPECT_EQ(model.cell(3, 2), QStringLiteral("#Π"));
    EXPECT_EQ(model.cell(4, 2), QStringLiteral("Αναχωρ"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning WHERE room_number = 'gone'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT cleaning_action FROM cleaning WHERE room_number = 'gone'").toInt(), 15);
}

TEST_P(BoardRows, ABadStatementIsAnError)
{
    EXPECT_THROW(RowCursor(db(), "SELECT nothing FROM nowhere"), DbError);
    RowCursor rows(db(), "SELECT room_number, arrival FROM rooms");
    EXPECT_FALSE(rows.next());
}

INSTANTIATE_ENGINES(BoardRows);
