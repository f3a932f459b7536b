#include "TestSupport.h"
#include "ActionCode.h"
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
                     "VALUES (:n, 2, 2, :a, :d)",
                     {{"n", number}, {"a", arrival}, {"d", departure}});
    }
    void action(const QString &number, double day, int code, const QString &note = QStringLiteral(""))
    {
        db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                     "VALUES (:n, :d, :c, :note)",
                     {{"n", number}, {"d", day}, {"c", code}, {"note", note}});
    }
    BoardBuilder::Result build()
    {
        rooms.load(db(), Globals::OrderByRoom);
        return BoardBuilder::build(model, rooms, db(), false);
    }
    // Another desk's connection to the same database.
    void openOtherDesk(Database &other)
    {
        db();
        if (engine() == DbEngine::SQLite)
            openSqlite(other);
        else
            TestMariaDb::open(other, mysqlDbName);
    }
    int count(const QString &where)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM cleaning WHERE ") + where).toInt();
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
    room("9", 0, 0);                                // free
    action("1", T + 1, ActionCode::Towels, "  ");   // a note of blanks is none: no mark
    action(longRoom, T + 2, ActionCode::RefusedTowels);
    action("9", T + 1, ActionCode::Cleaning);             // a free room's row stays, undrawn
    action("1", T + 10, ActionCode::Cleaning);            // after the board's last day: stays, undrawn
    action("gone", T + 1, ActionCode::Cleaning);          // no such room: deleted
    action("gone", T + 2, ActionCode::NoteOnly);          // note-only without a note: passed over
    action("1", T + 2, ActionCode::NoteOnly, "μήνυμα");   // note-only with a note on an empty day

    const BoardBuilder::Result r = build();
    EXPECT_TRUE(r.readCleaning);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.colCount(), 5);
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(model.cell(2, 1), QStringLiteral("Π"));
    EXPECT_EQ(model.cell(3, 1), QStringLiteral("*"));
    EXPECT_EQ(model.cell(0, 2), longRoom);
    EXPECT_EQ(model.cell(3, 2), QStringLiteral("#Π"));
    EXPECT_EQ(model.cell(4, 2), QStringLiteral("Αναχωρ"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning WHERE room_number = 'gone'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT cleaning_action FROM cleaning WHERE room_number = 'gone'").toInt(), ActionCode::NoteOnly);
}

TEST_P(BoardRows, ABadStatementIsAnError)
{
    EXPECT_THROW(RowCursor(db(), "SELECT nothing FROM nowhere"), DbError);
    RowCursor rows(db(), "SELECT room_number, arrival FROM rooms");
    EXPECT_FALSE(rows.next());
}

TEST_P(BoardRows, AStaleRoomTableKeepsAnotherDesksRowsAndTheDatabaseDecidesOrphans)
{
    room("1", T, T + 3);
    room("OLD", T, T + 3);
    action("1", T + 1, ActionCode::Cleaning);
    action("OLD", T + 1, ActionCode::Towels);
    action("gone", T + 1, ActionCode::Sheets);     // a room that no longer exists anywhere
    action("gone", T + 2, ActionCode::NoteOnly);   // note-only without a note: never deleted
    rooms.load(db(), Globals::OrderByRoom);        // desk A's room table, before desk B works

    Database deskB(QStringLiteral("desk-b"));
    openOtherDesk(deskB);
    deskB.execute("INSERT INTO rooms (room_number, room_pax, book_pax, arrival, departure) "
                  "VALUES ('NEW1', 2, 2, :a, :d)",
                  {{"a", T}, {"d", T + 5}});
    const QVariantList newRows[] = {
        {T + 1, ActionCode::Cleaning, ""}, {T + 2, ActionCode::Towels, "extra towels"}, {T + 3, ActionCode::Sheets, ""}};
    for (const QVariantList &r : newRows)
        deskB.execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                      "VALUES ('NEW1', :d, :c, :note)",
                      {{"d", r[0]}, {"c", r[1]}, {"note", r[2]}});
    deskB.execute("DELETE FROM rooms WHERE room_number = 'OLD'");

    // Desk A rebuilds without reloading its room table.
    BoardBuilder::build(model, rooms, db(), false);
    EXPECT_EQ(count("room_number = 'NEW1'"), 3);
    EXPECT_EQ(count("room_number = 'NEW1' AND cleaning_note = 'extra towels'"), 1);
    EXPECT_EQ(count("room_number = 'OLD'"), 0);   // its room really is gone
    EXPECT_EQ(count("room_number = 'gone'"), 1);
    EXPECT_EQ(count("room_number = '1'"), 1);

    // Once reloaded, desk A draws the new room's rows.
    build();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.cell(0, 2), QStringLiteral("NEW1"));
    const QStringList texts = {"Αφιξη", "Κ", "*Π", "Σ"};
    for (int n = 0; n < texts.size(); ++n)
        EXPECT_EQ(model.cell(n + 1, 2), texts[n]) << "day " << n + 1;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cleaning").toInt(), 5);
}

TEST_P(BoardRows, ManyOrphanRowsAreDeletedTogether)
{
    room("1", T, T + 3);
    action("1", T + 1, ActionCode::Cleaning);
    action("1", T + 2, ActionCode::NoteOnly);
    action("gone", T, ActionCode::Cleaning);
    // Doubled 15 times: 32,768 rows of a room that does not exist.
    for (int i = 0; i < 15; ++i)
        db().execute(QStringLiteral("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                                    "SELECT room_number, cleaning_date + :shift, cleaning_action, cleaning_note "
                                    "FROM cleaning WHERE room_number = 'gone'"),
                     {{"shift", double(1 << i)}});
    ASSERT_EQ(count("room_number = 'gone'"), 32768);
    build();
    EXPECT_EQ(count("room_number = 'gone'"), 0);
    EXPECT_EQ(count("room_number = '1'"), 2);   // a note-only row without a note is skipped, not deleted
    EXPECT_EQ(model.cell(2, 1), QStringLiteral("Κ"));
}

INSTANTIATE_ENGINES(BoardRows);
