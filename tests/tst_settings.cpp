#include "TestSupport.h"
#include "AppError.h"
#include "Globals.h"
#include "IniFile.h"
#include "DateValue.h"
#include "TextUtil.h"

#include <QFile>
#include <QFileInfo>

using namespace Globals;

class Settings : public TempDirTest {};

TEST_F(Settings, MissingFileGivesDefaults)
{
    LoadSettings();
    EXPECT_EQ(RoomsBackgr, 15780518);
    EXPECT_EQ(CleanOldActions, qint32(0x80000011u));
    EXPECT_TRUE(OrientVertical);
    EXPECT_EQ(SortBy, 1);
    EXPECT_EQ(TopRow, 1);
    EXPECT_EQ(LeftCol, 1);
    EXPECT_EQ(Language, QStringLiteral("Greek"));
    EXPECT_TRUE(Engine.isEmpty());
    EXPECT_TRUE(BackupFolder.isEmpty());
}

TEST_F(Settings, ValueRules)
{
    writeFile("User.ini",
              "[Tersolins]\r\nOrientVertical=true\r\nSortBy=abc\r\nTopRow=-4\r\nLeftCol=\r\n"
              "[Language]\r\nLanguage=English   \r\n"
              "[Database]\r\nEngine=SQLiteSQLite\r\n"
              "[Backup]\r\nBackupFolder=  C:\\Data, x; y  \r\n");
    LoadSettings();
    EXPECT_FALSE(OrientVertical);               // only a leading "1" is true
    EXPECT_EQ(SortBy, 1);
    EXPECT_EQ(TopRow, -4);
    EXPECT_EQ(LeftCol, 1);
    EXPECT_EQ(Language, QStringLiteral("English   "));   // blanks kept: not "English" exactly
    EXPECT_FALSE(IsGreek());
    EXPECT_EQ(Engine, QStringLiteral("SQLiteSQLi"));
    EXPECT_EQ(BackupFolder, QStringLiteral("  C:\\Data, x; y  "));

    writeFile("User.ini", "[Tersolins]\r\nOrientVertical=\r\n[Language]\r\nLanguage=ΕλληνικάΕλληνικάXY\r\n");
    LoadSettings();
    EXPECT_TRUE(OrientVertical);
    EXPECT_EQ(Language, QStringLiteral("ΕλληνικάΕλ"));   // 20 bytes, no character split
}

TEST_F(Settings, BadColourStopsLoadingAtThatKey)
{
    RoomsColor = 7;
    DatesBackgr = 8;
    Language = QStringLiteral("before");
    writeFile("User.ini", "[Colors]\r\nRoomsBackgr=123\r\nRoomsColor=red\r\nDatesBackgr=5\r\n[Language]\r\nLanguage=English\r\n");
    EXPECT_THROW(LoadSettings(), SettingsError);
    EXPECT_EQ(RoomsBackgr, 123);
    EXPECT_EQ(RoomsColor, 7);
    EXPECT_EQ(DatesBackgr, 8);
    EXPECT_EQ(Language, QStringLiteral("before"));

    writeFile("User.ini", "[Colors]\r\nRoomsColor=\r\n");
    EXPECT_THROW(LoadSettings(), SettingsError);   // present but empty: no default
}

TEST_F(Settings, SaveWritesOnlyItsKeysAndKeepsTheRest)
{
    writeFile("User.ini",
              "; the hotel's settings\r\n[Language]\r\nLanguage=English\r\n\r\n[Custom]\r\nMine = kept as is \r\n");
    LoadSettings();
    SaveSettings();
    const QString text = QString::fromUtf8(readFile("User.ini"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("; the hotel's settings\r\n[Language]\r\nLanguage=English\r\n\r\n[Custom]\r\nMine = kept as is \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("CleanOldActions=-2147483631\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("CleanFutureActions=32768\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Tersolins]\r\nOrientVertical=1\r\nSortBy=1\r\nTopRow=1\r\nLeftCol=1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Engine")));
}

TEST_F(Settings, LowerCaseNameReachesTheSameFile)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    IniFile lower(QStringLiteral("user.ini"));
    EXPECT_EQ(lower.readString(QStringLiteral("language"), QStringLiteral("LANGUAGE")), QStringLiteral("English"));
    lower.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("Greek"));
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=Greek\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("user.ini")));
}

TEST_F(Settings, ReadOnlyFileReportsAnError)
{
    writeFile("User.ini", "[Language]\nLanguage=English\n");
    QFile::setPermissions(path("User.ini"), QFileDevice::ReadOwner);
    if (QFileInfo(path("User.ini")).isWritable())
        GTEST_SKIP() << "running with rights that ignore file modes";
    EXPECT_THROW(SaveSettings(), SettingsError);
    EXPECT_EQ(readFile("User.ini"), QByteArray("[Language]\nLanguage=English\n"));
}

TEST(DateValueTest, DayCountsAndTexts)
{
    EXPECT_EQ(DateValue::fromDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DateValue::fromDate(QDate(2015, 1, 1)), 42005);
    EXPECT_EQ(DateValue::toDate(46000), QDate(2025, 12, 9));
    EXPECT_EQ(DateValue::toDate(46000.75), QDate(2025, 12, 9));
    double back = 0;
    ASSERT_TRUE(DateValue::parseShortDate(DateValue::shortDateText(46000), back));
    EXPECT_EQ(back, 46000);
}

TEST(TextUtilTest, CutsWholeCharacters)
{
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("αβγ"), 5), QStringLiteral("αβ"));
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("αβγ"), 6), QStringLiteral("αβγ"));
    EXPECT_EQ(TextUtil::cutBytes(QStringLiteral("α"), 1), QString());
}
