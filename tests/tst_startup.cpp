#include "TestSupport.h"
#include "BoardGrid.h"
#include "DateValue.h"
#include "Globals.h"
#include "Tersolins.h"
#include "Varduna.h"
#include "firsttime.h"

#include <QFile>

class Startup : public ProgramTest {};

TEST_P(Startup, NormalStartShowsCaptionAndPurgesOldDepartures)
{
    const double today = DateValue::today();
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('1', :d)", {{"d", today - 2}});
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('2', :d)", {{"d", today - 1}});
    db().execute("INSERT INTO departures (room_number, departure) VALUES ('3', :d)", {{"d", today}});
    startProgram();
    EXPECT_EQ(win->windowTitle(), engine() == DbEngine::SQLite ? QStringLiteral("Varduna - Τοπικό")
                                                                : QStringLiteral("Varduna - Δίκτυο"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM departures WHERE room_number = '1'").toInt(), 0);
    EXPECT_EQ(win->sgrdCleaning()->ColCount(), 1);   // no booked room: the empty board
    EXPECT_EQ(win->sgrdCleaning()->RowCount(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

INSTANTIATE_ENGINES(Startup);

class FirstStart : public TempDirTest {};

TEST_F(FirstStart, LocalWritesSettingsAndCreatesTheTables)
{
    prompter.dialogHandlers.push_back([](QDialog &d) {
        auto &first = static_cast<TdlgFirstTime &>(d);
        first.FLanguageChoice = QStringLiteral("Greek");
        first.FEngineChoice = QStringLiteral("SQLite");
        return int(QDialog::Accepted);
    });
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    ASSERT_EQ(prompter.dialogs.value(0), QStringLiteral("dlgFirstTime"));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Το αρχείο δημιουργήθηκε επιτυχώς!")});
    const QByteArray ini = readFile("User.ini");
    EXPECT_TRUE(ini.contains("[Language]\nLanguage=Greek\n\n[Database]\nEngine=SQLite\n\n[SQLite]\nServer=\nUsername=\nPassword=\nDatabase=tersolins.db\n"))
        << ini.toStdString();
    program.mainWindow()->show();
    EXPECT_EQ(program.mainWindow()->windowTitle(), QStringLiteral("Varduna - Τοπικό"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists("tersolins.db"));
}

TEST_F(FirstStart, ClosingTheDialogEndsTheProgramAndWritesNothing)
{
    Tersolins program;   // the scripted prompter rejects the dialog
    EXPECT_FALSE(program.createWindows());
    EXPECT_FALSE(QFile::exists("User.ini"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(FirstStart, UnopenableDatabaseIsReportedAndTheWindowStillOpens)
{
    writeFile("User.ini", "[Database]\nEngine=SQLite\n[SQLite]\nDatabase=no/such/folder/x.db\n");
    Tersolins program;
    ASSERT_TRUE(program.createWindows());
    EXPECT_EQ(prompter.errors.size(), 1);
    program.mainWindow()->show();
    EXPECT_EQ(program.mainWindow()->sgrdCleaning()->ColCount(), 1);
}
