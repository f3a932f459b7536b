#include "TestSupport.h"
#include "ActionCode.h"
#include "BoardCells.h"
#include "BoardModel.h"
#include "DateValue.h"
#include "Globals.h"
#include "IniFile.h"
#include "RoomCheck.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>

using namespace BoardCells;

namespace {

// A board from room lines: each line is the room number, then its day cells
// ("A" and "D" stand for the markers of the language, "*A" and "*D" for noted ones).
void fill(BoardModel &board, const QList<QStringList> &lines, bool vertical)
{
    int days = 0;
    for (const QStringList &l : lines)
        days = qMax(days, int(l.size()) - 1);
    const int cols = vertical ? int(lines.size()) + 1 : days + 1;
    const int rows = vertical ? days + 1 : int(lines.size()) + 1;
    board.beginRebuild(cols, rows);
    for (int i = 0; i < lines.size(); ++i) {
        for (int d = 0; d < lines[i].size(); ++d) {
            QString t = lines[i][d];
            if (d > 0) {
                t.replace(QRegularExpression(QStringLiteral("^(\\*?)A$")), QStringLiteral("\\1") + Globals::ArrivalLabel);
                t.replace(QRegularExpression(QStringLiteral("^(\\*?)D$")), QStringLiteral("\\1") + Globals::DepartureLabel);
            }
            if (vertical)
                board.setCellQuiet(i + 1, d, t);
            else
                board.setCellQuiet(d, i + 1, t);
        }
    }
    board.endRebuild();
}

}

class EmptyDays : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Globals::ArrivalLabel = QStringLiteral("Arriv");
        Globals::DepartureLabel = QStringLiteral("Depart");
    }
};

TEST_F(EmptyDays, ARoomIsListedForTwoEmptyDaysInARowWithinItsStay)
{
    struct Case {
        QStringList line;
        bool listed;
    };
    const Case cases[] = {
        {{"1", "A", "C", "", "C", "D"}, false},         // one empty day
        {{"2", "A", "C", "", "", "C", "D"}, true},      // two in a row
        {{"3", "A", "", "", "C", "D"}, true},           // right after the arrival
        {{"4", "A", "C", "", "", "D"}, true},           // right before the departure
        {{"5", "A", "*", "", "C", "D"}, true},          // a note alone counts as empty
        {{"6", "A", "*C", "", "*T", "D"}, false},       // a noted action is an action
        {{"7", "*A", "C", "#C", "ARR", "*D"}, false},   // noted markers do not disturb the walk
        {{"8", "*A", "", "", "*D"}, true},
        {{"9", "A", "", "D"}, false},                         // two nights
        {{"10", "", "", "", "A", "C", "D", "", ""}, false},   // days outside the stay are not counted
        {{"11", "", "", "A", "C", "CNG", "C", "D"}, false},
        {{"12", "A", "", "", "C", "CNG", "", ""}, true},   // no departure marker: a closed run counts
        {{"13", "A", "C", "C", "CNG", "", ""}, false},     // ... the days past the stay do not
        {{"14", "", "", "C", "D"}, false},                 // no arrival marker: the stay is unknown
    };
    for (bool vertical : {true, false}) {
        BoardModel board;
        QList<QStringList> lines;
        QString expected;
        for (const Case &c : cases) {
            lines << c.line;
            if (c.listed)
                expected += QStringLiteral("  ") + c.line.first();
        }
        fill(board, lines, vertical);
        EXPECT_EQ(RoomCheck::emptyDayRooms(board, vertical), expected);
    }
}

TEST_F(EmptyDays, MessagesInBothLanguages)
{
    BoardModel board;
    EXPECT_EQ(RoomCheck::checkMessage(board, true, false), QStringLiteral("Everything is OK!"));
    EXPECT_EQ(RoomCheck::checkMessage(board, true, true), QStringLiteral("Όλα ενταξει!"));
    fill(board, {{"12", "A", "", "", "D"}, {"13", "A", "C", "D"}, {"14", "A", "", "", "D"}}, true);
    EXPECT_EQ(RoomCheck::checkMessage(board, true, false), QStringLiteral("Empty days in room(s)  12  14"));
    EXPECT_EQ(RoomCheck::checkMessage(board, true, true), QStringLiteral("Κενό στο(α) δωμάτιο(α) :   12  14"));
}

// The same through the menu: the board the program built, in its language.
// Rooms 12 and 13 have two empty days in a row; 13's second one carries a note only.
class Checks : public ProgramTest {
protected:
    // The program started in `language` on an empty database: its check, then
    // the check of the board with the three rooms. A second call starts the
    // program anew on the emptied database.
    QStringList checkMessages(const QString &language)
    {
        if (program) {
            win->close();
            delete program;
            program = nullptr;
            win = nullptr;
            db().execute("DELETE FROM cleaning");
            db().execute("DELETE FROM rooms");
            prompter.messages.clear();
        }
        db();   // creates the database and User.ini on first use
        IniFile(QLatin1String(Globals::SettingsFileName))
            .writeString(QStringLiteral("Language"), QStringLiteral("Language"), language);
        const double d = DateValue::fromDate(QDate(2024, 3, 10));
        startProgram();
        win->actionNamed("mnCheckTersolins1")->trigger();
        addRoom(db(), "12", d, d + 4);
        addRoom(db(), "13", d, d + 3);
        addRoom(db(), "14", d + 1, d + 5);
        addRow(db(), "12", d + 1, ActionCode::Cleaning);
        addRow(db(), "13", d + 1, ActionCode::NoteOnly, QStringLiteral("note"));
        addRow(db(), "14", d + 3, ActionCode::Towels);
        win->LoadRooms();
        win->RefreshGrid();
        win->actionNamed("mnCheckTersolins")->trigger();
        return prompter.messages;
    }
};

TEST_P(Checks, EachLanguageFindsItsOwnMarkers)
{
    struct Case {
        const char *language, *allClear, *emptyDays;
    };
    const Case cases[] = {
        {"English", "Everything is OK!", "Empty days in room(s)  12  13"},
        {"Greek", "Όλα ενταξει!", "Κενό στο(α) δωμάτιο(α) :   12  13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(checkMessages(QLatin1String(c.language)), (QStringList{QString::fromUtf8(c.allClear), QString::fromUtf8(c.emptyDays)}));
    }
}

TEST_P(Checks, StatusCountsFreeAndOccupiedRooms)
{
    const QString english = QStringLiteral("Free rooms") + QString(12, QLatin1Char(' ')) + QStringLiteral(":  %1\n")
        + QStringLiteral("Occupied rooms") + QString(2, QLatin1Char(' ')) + QStringLiteral(":  %2");
    const QString greek = QStringLiteral("Ελεύθερα δωμάτια") + QString(8, QLatin1Char(' ')) + QStringLiteral(":  %1\n")
        + QStringLiteral("Κατειλημένα δωμάτια") + QString(3, QLatin1Char(' ')) + QStringLiteral(":  %2");
    prepareDatabase(QStringLiteral("English"));
    startProgram();
    win->actionNamed("mnRoomsStatus1")->trigger();
    const double today = DateValue::today();
    for (int i = 1; i <= 10; ++i)   // three booked, one of them arriving tomorrow
        addRoom(db(), QString::number(i), i <= 3 ? today - 2 + i : 0, i <= 3 ? today + 5 : 0);
    win->LoadRooms();
    win->actionNamed("mnRoomsStatus1")->trigger();
    Globals::Language = QStringLiteral("Greek");
    win->actionNamed("mnRoomsStatus")->trigger();
    EXPECT_EQ(prompter.messages, (QStringList{english.arg(0).arg(0), english.arg(7).arg(3), greek.arg(7).arg(3)}));
}

INSTANTIATE_ENGINES(Checks);
