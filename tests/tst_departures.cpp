#include "BookingsFixture.h"
#include "BookingTexts.h"
#include "Departures.h"

class DeparturesTest : public BookingsTest {};

TEST(DepartureTexts, QuestionInBothLanguages)
{
    EXPECT_EQ(BookingTexts::departuresQuestion(3, "9, 10, 101", false),
              QStringLiteral("There are 3 Departures\n\r9, 10, 101\n\rProceed?"));
    EXPECT_EQ(BookingTexts::departuresQuestion(1, "7", true),
              QStringLiteral("Υπάρχουν 1 αναχωρήσεις\n\r7\n\rΝα προχωρήσω;"));
}

TEST_P(DeparturesTest, NothingDueOnlySaysSo)
{
    addRoom("9");
    bookRoom("12", today, today);           // departure on its arrival day: never due
    bookRoom("13", today - 1, today + 1);
    startProgram();
    const QStringList before = dumpAll();
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(prompter.messages, QStringList{"Δέν υπάρχουν αναχωρήσεις σήμερα."});
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(DeparturesTest, QuestionListsTheDueRoomsInNaturalOrder)
{
    prepareDatabase("English");
    bookRoom("101", today - 3, today);
    bookRoom("9", today - 5, today - 2);
    bookRoom("10", today - 1, today);
    bookRoom("20", today - 1, today + 1);
    startProgram();
    EXPECT_EQ(win->actionNamed("mnDeparture1")->shortcut(), QKeySequence(Qt::Key_F3));
    const QStringList before = dumpAll();
    win->actionNamed("mnDeparture1")->trigger();   // answered No
    EXPECT_EQ(prompter.questions, QStringList{"Departures|There are 3 Departures\n\r9, 10, 101\n\rProceed?"});
    EXPECT_EQ(dumpAll(), before);
}

TEST_P(DeparturesTest, ProcessingArchivesTheStaysAndFreesTheRooms)
{
    bookRoom("9", today - 5, today - 2, 3, 2, 1, 1);   // not processed on its day
    bookRoom("10", today - 1, today, 2, 2);            // no cleaning rows
    bookRoom("20", today - 1, today + 1);              // not due
    addCleaning("9", today - 4, 0, "gone with the stay");
    addCleaning("9", today - 3, 15, "note only");
    addCleaning("20", today, 1);
    startProgram();
    ASSERT_EQ(boardRooms().size(), 3);
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(prompter.questions, QStringList{"Αναχωρήσεις|Υπάρχουν 2 αναχωρήσεις\n\r9, 10\n\rΝα προχωρήσω;"});

    EXPECT_EQ(dump("archive"), (QStringList{
        QStringLiteral("room_number=10 cleaning_action=6 cleaning_date=%1").arg(today - 1),
        QStringLiteral("room_number=10 cleaning_action=7 cleaning_date=%1").arg(today),
        QStringLiteral("room_number=9 cleaning_action=0 cleaning_date=%1").arg(today - 4),
        QStringLiteral("room_number=9 cleaning_action=15 cleaning_date=%1").arg(today - 3),
        QStringLiteral("room_number=9 cleaning_action=6 cleaning_date=%1").arg(today - 5),
        QStringLiteral("room_number=9 cleaning_action=7 cleaning_date=%1").arg(today - 2)}));
    EXPECT_EQ(dump("departures"), (QStringList{
        QStringLiteral("room_number=10 departure=%1").arg(today),
        QStringLiteral("room_number=9 departure=%1").arg(today - 2)}));
    EXPECT_EQ(dump("rooms"), (QStringList{
        "room_number=10 room_pax=2 book_pax=2 book_baby=0 double_bed=0 arrival=0 departure=0",
        QStringLiteral("room_number=20 room_pax=2 book_pax=2 book_baby=0 double_bed=0 arrival=%1 departure=%2")
            .arg(today - 1).arg(today + 1),
        "room_number=9 room_pax=3 book_pax=3 book_baby=0 double_bed=0 arrival=0 departure=0"}));
    EXPECT_TRUE(cleaningOf("9").isEmpty());
    EXPECT_EQ(cleaningOf("20"), QStringList{"0:1:"});
    EXPECT_EQ(boardRooms(), QStringList{"20"});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

TEST_P(DeparturesTest, AFailureAtTheLastRoomLeavesEveryTableAsItWas)
{
    bookRoom("101", today - 3, today);
    bookRoom("9", today - 5, today - 2);
    bookRoom("10", today - 1, today);
    addCleaning("9", today - 4, 0);
    addCleaning("101", today - 1, 1, "n");
    failOn("INSERT", "departures", "NEW.room_number = '101'");
    startProgram();
    const QStringList before = dumpAll();
    prompter.yesNoAnswers = {true};
    win->actionNamed("mnDeparture")->trigger();
    EXPECT_EQ(dumpAll(), before);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains("planned failure")) << prompter.errors[0].toStdString();
    EXPECT_EQ(boardRooms().size(), 3);
}

INSTANTIATE_ENGINES(DeparturesTest);
