// Every command that writes "User.ini" meets a file it cannot write: the
// failure is reported once, nothing is written, and the program goes on.
#include "TestSupport.h"
#include "Globals.h"
#include "SettingsTexts.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <functional>

class SettingsFaults : public ProgramTest {};

TEST_P(SettingsFaults, EachCommandThatWritesTheFileReportsAFileItCannotWriteAndGoesOn)
{
    // A dialog handler that presses the dialog's OK button.
    const auto pressing = [](const char *button) {
        return [button](QDialog &d) {
            child<QPushButton>(d, button)->click();
            return d.result();
        };
    };
    struct Case {
        const char *item;
        std::function<int(QDialog &)> dialog;   // none: the item opens no dialog
    } cases[] = {
        {"mnColors", pressing("btnOK")},
        {"mnPrinters", pressing("btOK")},
        {"mnBackupFolder", pressing("btOk")},
        {"mnOrientationHorizontal", nullptr},
        {"mnLangEnglish", nullptr},
        {"mnFileExit", nullptr},   // last: it closes the window
    };
    startProgram();
    const QByteArray settings = readFile(QStringLiteral("User.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // The file is there but is no file: it can be neither read nor replaced.
        ASSERT_TRUE(QFile::remove(QStringLiteral("User.ini")));
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("User.ini")));
        prompter.errors.clear();
        if (c.dialog)
            prompter.dialogHandlers.push_back(c.dialog);
        win->actionNamed(c.item)->trigger();
        ASSERT_EQ(prompter.errors.size(), 1);
        EXPECT_TRUE(prompter.errors[0].startsWith(SettingsTexts::settingsNotWritten(Globals::IsGreek(), QString(), QString()).section(QLatin1Char('"'), 0, 0))) << prompter.errors[0].toStdString();
        EXPECT_TRUE(QFileInfo(QStringLiteral("User.ini")).isDir());
        EXPECT_EQ(QDir(QStringLiteral("User.ini")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Nothing but the file's own name stays in the folder: no temporary, no lock.
        EXPECT_EQ(QDir::current().entryList({QStringLiteral("User.ini*")}, QDir::AllEntries | QDir::Hidden), QStringList{"User.ini"});
        ASSERT_TRUE(QDir().rmdir(QStringLiteral("User.ini")));
        writeFile(QStringLiteral("User.ini"), settings);
    }
}

INSTANTIATE_ENGINES(SettingsFaults);
