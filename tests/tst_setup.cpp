// The first-start dialog, the MySQL set-up (against the private MariaDB) and
// the protection of the stored database password.
#include "TestSupport.h"
#include "Globals.h"
#include "AppError.h"
#include "Database.h"
#include "MySqlSetup.h"
#include "PasswordProtect.h"
#include "PrivateMariaDb.h"
#include "SettingsTexts.h"
#include "SetupMySQL.h"
#include "Tersolins.h"
#include "Varduna.h"
#include "firsttime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <sys/stat.h>

namespace {

// Finds the QLabel with this object name under the parent through child<> and returns its caption,
// so the language checks can compare texts directly.
QString labelText(QWidget &parent, const char *name) { return child<QLabel>(parent, name)->text(); }
// Goes through QAbstractButton, so the same helper reads the caption of a QPushButton or of a
// QRadioButton such as rbgDatabaseItem0.
QString buttonText(QWidget &parent, const char *name) { return child<QAbstractButton>(parent, name)->text(); }
// Returns the line edit itself rather than its text, so callers can both set what the user would
// type and read what FormShow put there.
QLineEdit *edit(QWidget &parent, const char *name) { return child<QLineEdit>(parent, name); }

}

// --- The name and server checks ----------------------------------------------

TEST(NameCheck, acceptsEnglishLettersUnderscoreAndDigitsWhereAllowed)
{
    // One row of the name table: the text to check, the allowDigits flag passed as the second
    // argument of isValidName, and the result expected from it.
    struct Case {
        const char *name;
        bool allowDigits;
        bool valid;
    };
    // The empty name is expected to pass, so emptiness is checked elsewhere (the dialog's "may not
    // be empty" message). Digits depend on the flag: "tersolins1" fails with false and passes with
    // true. Hyphen, dot, space, quote, tab, Greek, accented and full-width letters fail even with
    // digits allowed.
    const Case cases[] = {
        {"", false, true},
        {"tersolins", false, true},
        {"Ters_OLINS_", false, true},
        {"tersolins1", false, false},
        {"tersolins1", true, true},
        {"0123456789", true, true},
        {"pass_Word_9", true, true},
        {"ters-olins", false, false},
        {"ters.olins", true, false},
        {"ters olins", true, false},
        {"x'; DROP USER root; --", true, false},
        {"Ελληνικά", true, false},
        {"café", true, false},
        {"ＡＢＣ", true, false},
        {"tab\there", true, false},
    };
    // The name and the flag are streamed into the failure text, because several rows share a name
    // and differ only in allowDigits.
    for (const Case &c : cases)
        EXPECT_EQ(MySqlSetup::isValidName(QString::fromUtf8(c.name), c.allowDigits), c.valid)
            << c.name << " digits " << c.allowDigits;
}

// isValidServer takes a host name or address with an optional ":port". The table bounds the port:
// 65535 passes, while 0 and 65536 fail, and so do "33a", "+33", an empty port and an empty host.
// "::1" is expected to pass as a whole.
TEST(NameCheck, serverTakesHostNamesAddressesAndAPort)
{
    // Each row holds the server text and whether isValidServer should accept it.
    struct Case {
        const char *server;
        bool valid;
    };
    // Space, semicolon, slash and a non-ASCII letter in the host must all fail, so these
    // characters never reach a connection string.
    const Case cases[] = {
        {"", true},
        {"localhost", true},
        {"127.0.0.1", true},
        {"db-1.example.com", true},
        {"127.0.0.1:3307", true},
        {"db.example.com:65535", true},
        {"::1", true},
        {"host:", false},
        {":3306", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:33a", false},
        {"host:+33", false},
        {"my host", false},
        {"host;drop", false},
        {"hôte", false},
        {"host/path", false},
    };
    // The server text is streamed on failure so the row that broke is named.
    for (const Case &c : cases)
        EXPECT_EQ(MySqlSetup::isValidServer(QString::fromUtf8(c.server)), c.valid) << c.server;
}

// Two draws of randomPassword must each be exactly nine lower-case ASCII letters, and they must
// differ from each other.
TEST(NameCheck, randomPasswordIsNineLowerCaseLettersAndFresh)
{
    const QString first = MySqlSetup::randomPassword();
    const QString second = MySqlSetup::randomPassword();
    // The ^ and $ anchors make a tenth letter, a digit or an upper-case letter anywhere fail the
    // match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{9}$")).match(first).hasMatch()) << first.toStdString();
    // Two equal draws would fail here, which shows that each call draws anew instead of returning
    // a fixed value.
    EXPECT_NE(first, second);
}

// databaseStatements gives the drop, create and use steps for one database. accountSteps splits
// the account work into steps run before the database is replaced and steps run after it.
TEST(NameCheck, statementsGrantTheOwnDatabaseOnlyAndSetThePasswordOnce)
{
    // The expected order is drop before create before use, so the USE always names a database that
    // has just been made.
    EXPECT_EQ(MySqlSetup::databaseStatements(QStringLiteral("hotel")),
              (QStringList{QStringLiteral("DROP DATABASE IF EXISTS hotel"), QStringLiteral("CREATE DATABASE hotel"),
                           QStringLiteral("USE hotel")}));
    // A new account is created before the database is replaced; an existing
    // one keeps its password until the database is whole; the accounts of the
    // name on other hosts go last.
    const QString grant = QStringLiteral("GRANT ALL PRIVILEGES ON `hotel`.* TO 'acct'@'%'");
    // Expected only when no account of the name exists on '%': it is created with the new password
    // in the "before" steps.
    const QString create = QStringLiteral("CREATE USER 'acct'@'%' IDENTIFIED BY 'pw_9'");
    // What an existing '%' account gets after the database is whole: the new password, every old
    // right and grant option revoked, then the single grant on the database again.
    const QStringList anew{QStringLiteral("ALTER USER 'acct'@'%' IDENTIFIED BY 'pw_9'"),
                           QStringLiteral("REVOKE ALL PRIVILEGES, GRANT OPTION FROM 'acct'@'%'"), grant};
    // hosts lists the hosts on which an account of the name already exists. before and after are
    // the statements expected on each side of the database replacement.
    struct Case {
        QStringList hosts;
        QStringList before;
        QStringList after;
    };
    // Rows: no account means create plus grant before and nothing after. '%' alone means grant
    // before and the anew steps after. Extra hosts are dropped after, host-quoted with backticks,
    // a backtick inside doubled ("local`host" becomes `local``host`). localhost alone means a new
    // '%' account plus a drop of the localhost one.
    const Case cases[] = {
        {{}, {create, grant}, {}},
        {{"%"}, {grant}, anew},
        {{"127.0.0.1", "%", "local`host"}, {grant}, anew + QStringList{"DROP USER 'acct'@`127.0.0.1`", "DROP USER 'acct'@`local``host`"}},
        {{"localhost"}, {create, grant}, {"DROP USER 'acct'@`localhost`"}},
    };
    // Each row is traced by its comma-joined host list, so a failure names the host set that
    // produced it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hosts.join(QLatin1Char(',')).toStdString());
        // The same account, password and database are used in every row, so the rows differ only
        // in the hosts found.
        const MySqlSetup::AccountSteps steps = MySqlSetup::accountSteps(QStringLiteral("acct"), QStringLiteral("pw_9"),
                                                                        QStringLiteral("hotel"), c.hosts);
        // The before and after lists are compared in full, so their order is part of what is
        // checked.
        EXPECT_EQ(steps.before, c.before);
        EXPECT_EQ(steps.after, c.after);
    }
    // "_" and "%" are wildcards in a grant: escaped, the grant names one database.
    EXPECT_EQ(MySqlSetup::accountSteps(QStringLiteral("acct"), QStringLiteral("pw"), QStringLiteral("hotel_a_"), {}).before.value(1),
              QStringLiteral("GRANT ALL PRIVILEGES ON `hotel\\_a\\_`.* TO 'acct'@'%'"));
}

// --- The first-start dialog ----------------------------------------------------

class FirstTimeTest : public TempDirTest {};

// An untouched first-start dialog opens in Greek. Pressing OK yields "Greek" and "SQLite" and
// accepts the dialog.
TEST_F(FirstTimeTest, okUntouchedGivesGreekAndSQLite)
{
    // Built without arguments, the dialog shows its Greek captions at once. No language has to be
    // chosen first.
    TdlgFirstTime dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("dlgFirstTime"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Αρχικοποίηση"));
    EXPECT_EQ(child<QGroupBox>(dlg, "rbgLanguage")->title(), QStringLiteral("Γλώσσα - Language"));
    EXPECT_EQ(child<QGroupBox>(dlg, "rbgDatabase")->title(), QStringLiteral("Αρχείο καθαρισμάτων"));
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem0"), QStringLiteral("Τοπικό"));
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem1"), QStringLiteral("Σε δίκτυο"));
    // Both choices start empty, so only OK fills them. The test that closes without OK depends on
    // this.
    EXPECT_TRUE(dlg.FLanguageChoice.isEmpty());
    EXPECT_TRUE(dlg.FEngineChoice.isEmpty());

    // A real click on btOK, so whatever the button is connected to runs as it would for a user.
    child<QPushButton>(dlg, "btOK")->click();
    EXPECT_EQ(dlg.FLanguageChoice, QStringLiteral("Greek"));
    EXPECT_EQ(dlg.FEngineChoice, QStringLiteral("SQLite"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Choosing English relabels the title, the database group and its two items, but keeps the network
// item checked. The bilingual language group title and the Greek item caption stay as they are.
TEST_F(FirstTimeTest, languageClickRelabelsAndKeepsBothSelections)
{
    TdlgFirstTime dlg;
    child<QRadioButton>(dlg, "rbgDatabaseItem1")->click();
    child<QRadioButton>(dlg, "rbgLanguageItem1")->click();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Setup"));
    EXPECT_EQ(child<QGroupBox>(dlg, "rbgLanguage")->title(), QStringLiteral("Γλώσσα - Language"));
    EXPECT_EQ(buttonText(dlg, "rbgLanguageItem0"), QStringLiteral("Ελληνικά"));
    EXPECT_EQ(child<QGroupBox>(dlg, "rbgDatabase")->title(), QStringLiteral("Tersolins file"));
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem0"), QStringLiteral("Local"));
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem1"), QStringLiteral("Network"));
    EXPECT_TRUE(child<QRadioButton>(dlg, "rbgDatabaseItem1")->isChecked());

    // Switching back to Greek sets the texts again. The Local caption then differs by its accent
    // from the one shown at construction.
    child<QRadioButton>(dlg, "rbgLanguageItem0")->click();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Αρχικοποίηση"));
    EXPECT_EQ(child<QGroupBox>(dlg, "rbgDatabase")->title(), QStringLiteral("Αρχείο καθαρισμάτων"));
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem0"), QStringLiteral("Τοπικο"));   // without its accent
    EXPECT_EQ(buttonText(dlg, "rbgDatabaseItem1"), QStringLiteral("Σε δίκτυο"));

    child<QRadioButton>(dlg, "rbgLanguageItem1")->click();
    // btOKClick is called directly, which must fill the choices just as the button click did in
    // the first test.
    dlg.btOKClick();
    // The last language clicked (English) and the network item give "English" and "MySQL".
    EXPECT_EQ(dlg.FLanguageChoice, QStringLiteral("English"));
    EXPECT_EQ(dlg.FEngineChoice, QStringLiteral("MySQL"));
}

// Closing the dialog without OK must not accept it. The choices stay empty even though English was
// clicked, so a caller can tell a cancelled first start from a chosen one.
TEST_F(FirstTimeTest, closingWithoutOkLeavesTheChoicesEmpty)
{
    TdlgFirstTime dlg;
    // The dialog is shown and then closed, as a user dismisses it from the window.
    dlg.show();
    child<QRadioButton>(dlg, "rbgLanguageItem1")->click();
    dlg.close();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.FLanguageChoice.isEmpty());
    EXPECT_TRUE(dlg.FEngineChoice.isEmpty());
}

// --- The MySQL set-up dialog without a server ----------------------------------

class SetupDialogTest : public TempDirTest {};

// The database label keeps its Greek text in English too.
TEST_F(SetupDialogTest, textsInEachLanguageAndTheOpenedState)
{
    // One row per language: the English flag plus every caption expected on the title, labels and
    // buttons.
    struct Case {
        bool english;
        const char *title, *server, *username, *password, *database, *connect, *create;
    };
    // The database label text is the same Greek string in both rows, and so is its doubled space
    // before the closing parenthesis.
    const Case cases[] = {
        {false, "Δημιουργία βάσης δεδομένων", "Διακομιστής", "Όνομα Χρήστη ( Μόνο αγγλικούς χαρακτήρες ) ",
         "Κωδικός ( Μόνο αγγλικούς χαρακτήρες και αριθμούς ) ", "Όνομα αρχείου ( Μόνο αγγλικούς χαρακτήρες  ) ", "Σύνδεση",
         "Δημιουργία"},
        {true, "Create database", "Server", "Username", "Password", "Όνομα αρχείου ( Μόνο αγγλικούς χαρακτήρες  ) ",
         "Connect", "Create"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Greek");
        // A fresh dialog per language, because FormShow applies the language and a reused dialog
        // would keep the first row's state.
        TdlgSetupMySQL dlg;
        dlg.FEnglish = c.english;
        dlg.FServer = QStringLiteral("localhost");
        dlg.FUserName = QStringLiteral("root");
        dlg.FDatabaseName = QStringLiteral("tersolins");
        // FCreated is set to true only to show that FormShow resets it to false on opening.
        dlg.FCreated = true;
        // FormShow copies the F fields into the edits and puts the dialog in its opened state. The
        // database edit is hidden, Connect is the default button and Create is disabled until a
        // connection is made.
        dlg.FormShow();
        EXPECT_FALSE(dlg.FCreated);
        EXPECT_EQ(dlg.objectName(), QStringLiteral("dlgSetupMySQL"));
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(labelText(dlg, "lbServer"), QString::fromUtf8(c.server));
        EXPECT_EQ(labelText(dlg, "lbUsername"), QString::fromUtf8(c.username));
        EXPECT_EQ(labelText(dlg, "lbPassword"), QString::fromUtf8(c.password));
        EXPECT_EQ(labelText(dlg, "lbDatabase"), QString::fromUtf8(c.database));
        EXPECT_EQ(buttonText(dlg, "btConnect"), QString::fromUtf8(c.connect));
        EXPECT_EQ(buttonText(dlg, "btCreate"), QString::fromUtf8(c.create));

        EXPECT_EQ(edit(dlg, "edServer")->text(), QStringLiteral("localhost"));
        EXPECT_EQ(edit(dlg, "edUsername")->text(), QStringLiteral("root"));
        // The password edit starts empty and masked whatever FPassword held, so no stored password
        // is shown on opening.
        EXPECT_EQ(edit(dlg, "edPassword")->text(), QString());
        EXPECT_EQ(edit(dlg, "edPassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit(dlg, "edDatabase")->text(), QStringLiteral("tersolins"));
        // Hidden until a connection succeeds. expectConnectedState checks it is shown afterwards.
        EXPECT_TRUE(edit(dlg, "edDatabase")->isHidden());
        EXPECT_TRUE(child<QPushButton>(dlg, "btConnect")->isDefault());
        EXPECT_FALSE(child<QPushButton>(dlg, "btCreate")->isEnabled());
    }
}

// ValidateName shows one message per refused name, in the language FEnglish has at the moment of
// the call, and returns false for it.
TEST_F(SetupDialogTest, validateNameShowsItsMessageInTheDialogsLanguage)
{
    TdlgSetupMySQL dlg;
    // An empty name passes ValidateName, like the empty row of the isValidName table.
    EXPECT_TRUE(dlg.ValidateName(QString(), false));
    // "pass_9" passes with digits allowed, and no message is shown for a name that passes.
    EXPECT_TRUE(dlg.ValidateName(QStringLiteral("pass_9"), true));
    EXPECT_TRUE(prompter.messages.isEmpty());
    // The same "pass_9" fails with digits not allowed. FEnglish is still false here, so the
    // message is Greek.
    EXPECT_FALSE(dlg.ValidateName(QStringLiteral("pass_9"), false));
    // Switching FEnglish between calls shows the message language is read on each call, not fixed
    // when the dialog is built.
    dlg.FEnglish = true;
    EXPECT_FALSE(dlg.ValidateName(QStringLiteral("Ελλάδα"), true));
    // Exactly two messages, one per refused call, each naming the refused text.
    EXPECT_EQ(prompter.messages, (QStringList{QStringLiteral("Άκυρος χαρακτήρας στο pass_9"), QStringLiteral("Invalid character in Ελλάδα")}));
}

// The server text is trimmed before it is checked: "  db host\t" becomes "db host", whose inner
// space is invalid. The dialog reports it and stays unconnected.
TEST_F(SetupDialogTest, aServerWithAnInvalidCharacterIsRefusedBeforeConnecting)
{
    TdlgSetupMySQL dlg;
    dlg.FEnglish = true;
    dlg.FormShow();
    // Typed into the edit after FormShow, so this checks that btConnectClick reads the edit rather
    // than the FServer set earlier.
    edit(dlg, "edServer")->setText(QStringLiteral("  db host\t"));
    dlg.btConnectClick();
    EXPECT_EQ(prompter.messages, (QStringList{QStringLiteral("Invalid character in db host")}));
    // FServer keeps the trimmed text even though it was refused.
    EXPECT_EQ(dlg.FServer, QStringLiteral("db host"));
    // Connect and the server edit stay enabled, so the user can correct the server and connect
    // again.
    EXPECT_TRUE(child<QPushButton>(dlg, "btConnect")->isEnabled());
    EXPECT_TRUE(edit(dlg, "edServer")->isEnabled());
}

// proposedPassword is a fresh nine-letter password unless the settings file presets one under
// [Setup] DefaultPassword.
TEST_F(SetupDialogTest, theSettingsFileMayPresetTheProposedPassword)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{9}$")).match(MySqlSetup::proposedPassword()).hasMatch());
    // The file is written with CRLF line endings, and the preset value must still be read without
    // a trailing carriage return.
    writeFile(QStringLiteral("User.ini"), "[Setup]\r\nDefaultPassword=preset_pw\r\n");
    EXPECT_EQ(MySqlSetup::proposedPassword(), QStringLiteral("preset_pw"));
}

// --- The MySQL set-up against the private MariaDB -----------------------------

namespace {

// The account and database names the MariaDB tests set up. dropAll removes them before and after
// each test, so runs do not disturb each other.
const QString Account = QStringLiteral("tstsetup_account");
const QString DbName = QStringLiteral("tstsetup_db");

}

// Each test gets a temporary folder, its own copy of the schema script and an administrator
// connection. Everything the tests create is dropped on both sides of the test.
class SetupMySqlTest : public TempDirTest {
protected:
    // The base SetUp runs first, because path() and the temporary folder come from it.
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Stops the test with a clear reason when no server address is known, instead of failing
        // later inside a connection attempt.
        ASSERT_FALSE(TestMariaDb::server().isEmpty()) << "the private MariaDB is not running";
        // The script is copied next to the test's files, so the tests can pass the bare name
        // tersolins.sql and rewrite or delete it without touching the source copy.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TERSOLINS_SOURCE_DIR "/sql/tersolins.sql"), path(QStringLiteral("tersolins.sql"))));
        // An empty database name opens the server without choosing a database, which the
        // administrator needs in order to create and drop databases.
        admin.open(QStringLiteral("MySQL"), TestMariaDb::server(), TestMariaDb::adminUser(), TestMariaDb::adminPassword(), QString());
        // Dropping first clears what an earlier interrupted run may have left, so "does not exist"
        // checks start from nothing.
        dropAll();
    }
    // dropAll runs before admin.close because it needs that connection.
    void TearDown() override
    {
        dropAll();
        admin.close();
        TempDirTest::TearDown();
    }
    // Every statement uses IF EXISTS, so each one succeeds whether or not the test created that
    // object. The list covers every account, role and database the tests make.
    void dropAll()
    {
        // Only the '%' host of the account is dropped here. Its other hosts are in the list below.
        admin.executeRaw(QStringLiteral("DROP USER IF EXISTS '") + Account + QStringLiteral("'@'%'"));
        admin.executeRaw(QStringLiteral("DROP DATABASE IF EXISTS ") + DbName);
        // Roles are dropped after the users that were granted them.
        for (const char *sql : {"DROP USER IF EXISTS 'tstsetup_boss'@'%', 'tstsetup_local'@'localhost', "
                                "'tstsetup_monitor'@'%', 'tstsetup_two'@'%', 'tstsetup_table'@'%', 'tstsetup_wild'@'%', "
                                "'tstsetup_roled'@'%', 'tstsetup_shopapp'@'%', 'tstsetup_gone'@'%', 'tstsetup_tables'@'%', "
                                "'tstsetup_column'@'%', 'tstsetup_routine'@'%', 'tstsetup_half'@'%', 'tstsetup_many'@'%', "
                                "'tstsetup_under'@'%', 'tstsetup_weak'@'%', 'tstsetup_narrow'@'%', 'tstsetup_roleadmin'@'%', "
                                "'tstsetup_nested'@'%', 'tstsetup_rolenarrow'@'%', 'tstsetup_notset'@'%'",
                                "DROP ROLE IF EXISTS tstsetup_allrole, tstsetup_outerrole, tstsetup_createrole",
                                "DROP USER IF EXISTS 'tstsetup_account'@'127.0.0.1', 'tstsetup_account'@'localhost', "
                                "'tstsetup_account'@'10.%'",
                                "DROP DATABASE IF EXISTS tstsetupempty", "DROP DATABASE IF EXISTS tstsetupmixed",
                                "DROP ROLE IF EXISTS tstsetup_role", "DROP DATABASE IF EXISTS tstsetup_other",
                                "DROP DATABASE IF EXISTS tstsetupshop", "DROP DATABASE IF EXISTS tstsetupgone", "DROP DATABASE IF EXISTS tstsetup_half",
                                "DROP DATABASE IF EXISTS tstsetup_prog", "DROP DATABASE IF EXISTS tstsetupxdb"})
            admin.executeRaw(QLatin1String(sql));
    }
    // SHOW GRANTS of an account, "'name'@'host'".
    QStringList grantsOf(const QString &who)
    {
        // One string per row of SHOW GRANTS, taken from the first column. Comparing two such lists
        // shows whether a refused set-up touched an account's rights.
        QStringList lines;
        QSqlQuery q = admin.exec(QStringLiteral("SHOW GRANTS FOR ") + who);
        while (q.next())
            lines << q.value(0).toString();
        return lines;
    }
    // Database names as the server reports them. On a lower-case server these are folded, which
    // the case-insensitive check at the end of the underscore test allows for.
    QStringList databases()
    {
        QStringList names;
        QSqlQuery q = admin.exec(QStringLiteral("SHOW DATABASES"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    // Counts the rows for Account in mysql.user across all hosts, so an account left on any host
    // makes this true.
    bool accountExists()
    {
        QSqlQuery q = admin.exec(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = :user"), {{"user", Account}});
        // An empty result counts as no account rather than an error.
        return q.next() && q.value(0).toInt() > 0;
    }
    // Opens the dialog with the values the first start passes and connects as the administrator.
    void connectAsAdmin(TdlgSetupMySQL &dlg)
    {
        dlg.FServer = QStringLiteral(" ") + TestMariaDb::server() + QStringLiteral(" ");
        dlg.FUserName = TestMariaDb::adminUser();
        dlg.FPassword = TestMariaDb::adminPassword();
        dlg.FDatabaseName = QStringLiteral("tersolins");
        // FormShow must come before btConnectClick, because connecting reads the edits that
        // FormShow fills from the F fields.
        dlg.FormShow();
        dlg.btConnectClick();
    }
    // Sets the three edits the Create button reads. An empty QString here tests the "may not be
    // empty" refusal.
    void fill(TdlgSetupMySQL &dlg, const QString &account, const QString &password, const QString &database)
    {
        edit(dlg, "edUsername")->setText(account);
        edit(dlg, "edPassword")->setText(password);
        edit(dlg, "edDatabase")->setText(database);
    }
    // The dialog refuses the values with the message alone and stays connected;
    // the set-up itself refuses them too.
    void expectRefused(const QString &account, const QString &database, bool english, const QString &message)
    {
        // Cleared so that the list compared below holds this attempt's message only.
        prompter.messages.clear();
        TdlgSetupMySQL dlg;
        dlg.FEnglish = english;
        connectAsAdmin(dlg);
        fill(dlg, account, QStringLiteral("pw_1"), database);
        // A yes is queued, so any question that reached the user would go ahead. The empty
        // question list then proves the refusal came first.
        prompter.yesNoAnswers = {true};
        dlg.btCreateClick();
        EXPECT_EQ(prompter.messages, QStringList{message});
        EXPECT_TRUE(prompter.questions.isEmpty());
        expectConnectedState(dlg);
        // create gets the same arguments the dialog had, with the script name relative to the test
        // folder.
        EXPECT_THROW(MySqlSetup::create(admin, account, QStringLiteral("pw_1"), database, QStringLiteral("tersolins.sql")),
                     AppError);
    }
    // The state after a successful connect: server locked, database edit shown, Connect off,
    // Create on and default, nothing created, dialog not accepted.
    void expectConnectedState(TdlgSetupMySQL &dlg)
    {
        EXPECT_FALSE(edit(dlg, "edServer")->isEnabled());
        EXPECT_FALSE(edit(dlg, "edDatabase")->isHidden());
        EXPECT_FALSE(child<QPushButton>(dlg, "btConnect")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(dlg, "btCreate")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(dlg, "btCreate")->isDefault());
        EXPECT_FALSE(dlg.FCreated);
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }

    // The administrator connection shared by all helpers. Every Database in these tests gets its
    // own name, and names repeat only after the earlier object has gone out of scope.
    Database admin{QStringLiteral("tst-setup-admin")};
};

// A full set-up through the dialog: the new account logs in to its own database, finds the four
// tables and may write. It has no rights beyond that database.
TEST_F(SetupMySqlTest, createMakesAnAccountWithItsOwnDatabaseAndTheTables)
{
    TdlgSetupMySQL dlg;
    // After connecting, the dialog proposes "tersolins" as the user, a random nine-letter password
    // and "tersolins" as the database.
    connectAsAdmin(dlg);
    expectConnectedState(dlg);
    EXPECT_EQ(dlg.FServer, TestMariaDb::server());
    EXPECT_EQ(edit(dlg, "edUsername")->text(), QStringLiteral("tersolins"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{9}$")).match(edit(dlg, "edPassword")->text()).hasMatch());
    EXPECT_EQ(edit(dlg, "edDatabase")->text(), QStringLiteral("tersolins"));

    // A leading space on the account and a trailing one on the password check that both are
    // trimmed before they are used and stored.
    fill(dlg, QStringLiteral(" ") + Account, QStringLiteral("Pass_word9 "), DbName);
    prompter.yesNoAnswers = {true};
    dlg.btCreateClick();
    // FEnglish was never set, so the warning question is the Greek text. The single entry shows it
    // is asked once.
    EXPECT_EQ(prompter.questions, (QStringList{QStringLiteral("ΚΙΝΔΥΝΟΣ!!!|Αν υπάρχει ίδη βάση δεδομένων θα διαγραφτεί. Να προχωρήσω;")}));
    EXPECT_TRUE(prompter.messages.isEmpty());
    // A successful create sets FCreated and accepts the dialog. The F fields then hold the trimmed
    // values the caller will store.
    EXPECT_TRUE(dlg.FCreated);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.FServer, TestMariaDb::server());
    EXPECT_EQ(dlg.FUserName, Account);
    EXPECT_EQ(dlg.FPassword, QStringLiteral("Pass_word9"));
    EXPECT_EQ(dlg.FDatabaseName, DbName);
    EXPECT_TRUE(accountExists());

    // The new account logs in to its database, finds the four tables and may use them.
    Database own(QStringLiteral("tst-setup-own"));
    // The login uses only the values the dialog returned, as the program would.
    own.open(QStringLiteral("MySQL"), dlg.FServer, dlg.FUserName, dlg.FPassword, dlg.FDatabaseName);
    // Bound :db parameter, sorted by name, so the comparison below does not depend on the server's
    // listing order.
    QSqlQuery tables = own.exec(QStringLiteral(
                                    "SELECT table_name FROM information_schema.tables WHERE table_schema = :db ORDER BY table_name"),
                                {{"db", DbName}});
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    // Exactly the four tables of the schema script, with no leftovers.
    EXPECT_EQ(names, (QStringList{QStringLiteral("archive"), QStringLiteral("cleaning"), QStringLiteral("departures"), QStringLiteral("rooms")}));
    // execute returns the number of affected rows, so 1 shows the insert was allowed and done.
    EXPECT_EQ(own.execute(QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:room, 2)"),
                          {{"room", QStringLiteral("101")}}),
              1);

    // Its rights stop at its own database.
    QSqlQuery grants = own.exec(QStringLiteral("SHOW GRANTS FOR CURRENT_USER()"));
    // One line per grant the server reports for the logged-in account.
    QStringList grantLines;
    while (grants.next())
        grantLines << grants.value(0).toString();
    // The grant names the database with its underscore escaped, so it covers tstsetup_db alone and
    // no neighbour such as tstsetupXdb.
    EXPECT_EQ(grantLines.filter(QStringLiteral("ALL PRIVILEGES ON `tstsetup\\_db`.*")).size(), 1) << grantLines.join(QLatin1Char('\n')).toStdString();
    // No "PRIVILEGES ON *.*" line may exist, so the account holds no server-wide right.
    EXPECT_TRUE(grantLines.filter(QStringLiteral("PRIVILEGES ON *.*")).isEmpty()) << grantLines.join(QLatin1Char('\n')).toStdString();
    Database other(QStringLiteral("tst-setup-other"));
    // Opening the server's own mysql database as the new account must throw DbError.
    EXPECT_THROW(other.open(QStringLiteral("MySQL"), dlg.FServer, dlg.FUserName, dlg.FPassword, QStringLiteral("mysql")), DbError);
    // Creating another database must also fail, which shows the account has no global CREATE
    // right.
    EXPECT_THROW(own.executeRaw(QStringLiteral("CREATE DATABASE tstsetup_other")), DbError);
}

// Names are checked account first, then database, and the first failure stops the attempt. Empty
// fields, and the administrator's own name as the new account, are refused before any question is
// asked.
TEST_F(SetupMySqlTest, aRefusedNameLeavesItConnectedAndACorrectedOneRunsEverything)
{
    TdlgSetupMySQL dlg;
    dlg.FEnglish = true;
    connectAsAdmin(dlg);
    // "account1" fails because digits are not allowed in the account name, while "bad-db" fails
    // for its hyphen. Only the first is reported.
    fill(dlg, QStringLiteral("account1"), QStringLiteral("pw_1"), QStringLiteral("bad-db"));
    prompter.yesNoAnswers = {true};
    dlg.btCreateClick();
    // One message per attempt: the later names are read but not tested.
    EXPECT_EQ(prompter.messages, (QStringList{QStringLiteral("Invalid character in account1")}));
    EXPECT_TRUE(prompter.questions.isEmpty());
    // FDatabaseName already holds "bad-db", so the edits are read into the fields before the names
    // are tested.
    EXPECT_EQ(dlg.FDatabaseName, QStringLiteral("bad-db"));
    expectConnectedState(dlg);
    EXPECT_FALSE(accountExists());

    // With the account corrected, the database name is the first that fails.
    fill(dlg, Account, QStringLiteral("pw_1"), QStringLiteral("bad-db"));
    dlg.btCreateClick();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("Invalid character in bad-db"));
    expectConnectedState(dlg);

    // An empty database name gives the combined "may not be empty" message, not an
    // invalid-character one.
    fill(dlg, Account, QStringLiteral("pw_1"), QString());
    dlg.btCreateClick();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("The username, the password and the database name may not be empty."));
    EXPECT_TRUE(prompter.questions.isEmpty());
    expectConnectedState(dlg);
    EXPECT_FALSE(accountExists());

    // The script drops the account first: the administrator's own name is refused.
    fill(dlg, TestMariaDb::adminUser(), QStringLiteral("pw_1"), DbName);
    dlg.btCreateClick();
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("The new user may not have the administrator's name."));
    EXPECT_TRUE(prompter.questions.isEmpty());
    expectConnectedState(dlg);

    // All valid: the question is asked in English, because FEnglish was set before connecting, and
    // the account is made.
    fill(dlg, Account, QStringLiteral("pw_1"), DbName);
    dlg.btCreateClick();
    EXPECT_EQ(prompter.questions, (QStringList{QStringLiteral("WARNING!!!|Database exist. Continue?")}));
    EXPECT_TRUE(dlg.FCreated);
    EXPECT_TRUE(accountExists());
}

// Accounts that the set-up must not drop and recreate: another administrator
// (on any host), and another application's account, with rights on a database
// that is neither the one set up nor one of the program's (which hold its four
// tables), whether that database exists or not.
TEST_F(SetupMySqlTest, anotherAdministratorsOrApplicationsAccountIsRefusedAndKeepsItsRights)
{
    // The other application's database has a table and a procedure. tstsetup_half has only three
    // of the program's four tables, and tstsetupxdb is matched by an unescaped "_" pattern. The
    // role carries rights on the shop.
    for (const char *sql : {"CREATE DATABASE tstsetupshop", "CREATE TABLE tstsetupshop.guests (name VARCHAR(20))",
                            "CREATE PROCEDURE tstsetupshop.tally() SELECT COUNT(*) FROM tstsetupshop.guests",
                            "CREATE DATABASE tstsetup_half", "CREATE TABLE tstsetup_half.rooms (room_number VARCHAR(16))",
                            "CREATE TABLE tstsetup_half.cleaning (room_number VARCHAR(16))",
                            "CREATE TABLE tstsetup_half.archive (room_number VARCHAR(16))", "CREATE DATABASE tstsetupxdb",
                            "CREATE ROLE tstsetup_role",
                            "GRANT ALL PRIVILEGES ON tstsetupshop.* TO tstsetup_role"})
        admin.executeRaw(QLatin1String(sql));
    // otherDatabases names the databases expected in the refusal, comma-separated in sorted order.
    // Null expects the administrator message instead.
    struct Case {
        const char *account;
        const char *host;
        std::vector<const char *> grants;
        const char *otherDatabases;   // another application's account; none: an administrator's
    };
    // Server-wide rights, even a single one such as SLAVE MONITOR, a wildcard database pattern, or
    // a role granted to the account count as an administrator's. Rights on any object of another
    // database, whether database-wide, on a table, on a column or on a routine, name that
    // database, even when it does not exist.
    const Case cases[] = {
        {"tstsetup_boss", "%", {"GRANT ALL PRIVILEGES ON *.* TO %1 WITH GRANT OPTION"}, nullptr},
        {"tstsetup_local", "localhost", {"GRANT ALL PRIVILEGES ON *.* TO %1 WITH GRANT OPTION"}, nullptr},
        {"tstsetup_monitor", "%", {"GRANT SLAVE MONITOR ON *.* TO %1"}, nullptr},
        {"tstsetup_wild", "%", {"GRANT ALL PRIVILEGES ON `tstsetup%`.* TO %1"}, nullptr},
        {"tstsetup_roled", "%", {"GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1", "GRANT tstsetup_role TO %1"}, nullptr},
        {"tstsetup_shopapp", "%", {"GRANT ALL PRIVILEGES ON tstsetupshop.* TO %1"}, "tstsetupshop"},
        {"tstsetup_gone", "%", {"GRANT ALL PRIVILEGES ON tstsetupgone.* TO %1"}, "tstsetupgone"},
        {"tstsetup_two", "%", {"GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1", "GRANT SELECT ON tstsetupshop.* TO %1"}, "tstsetupshop"},
        {"tstsetup_table", "%", {"GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1", "GRANT SELECT ON tstsetupshop.guests TO %1"}, "tstsetupshop"},
        {"tstsetup_tables", "%", {"GRANT SELECT, INSERT ON tstsetupshop.guests TO %1"}, "tstsetupshop"},
        {"tstsetup_column", "%", {"GRANT SELECT (name) ON tstsetupshop.guests TO %1"}, "tstsetupshop"},
        {"tstsetup_routine", "%", {"GRANT EXECUTE ON PROCEDURE tstsetupshop.tally TO %1"}, "tstsetupshop"},
        {"tstsetup_half", "%", {"GRANT ALL PRIVILEGES ON `tstsetup\\_half`.* TO %1"}, "tstsetup_half"},   // three of the four tables
        // Unescaped, "_" stands for any one character.
        {"tstsetup_under", "%", {"GRANT ALL PRIVILEGES ON tstsetup_db.* TO %1"}, "tstsetupxdb"},
        {"tstsetup_many", "%", {"GRANT SELECT ON tstsetupshop.* TO %1", "GRANT SELECT ON tstsetupgone.* TO %1"}, "tstsetupgone,tstsetupshop"},
    };
    // One account per case, created and granted, then refused in both languages.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        const QString name = QLatin1String(c.account);
        // The account is quoted as 'name'@'host', the form used in CREATE USER, the grants and
        // SHOW GRANTS alike.
        const QString who = QStringLiteral("'%1'@'%2'").arg(name, QLatin1String(c.host));
        // A known password, so the login check after the refusals can prove the account was not
        // replaced.
        admin.executeRaw(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'boss_pw'").arg(who));
        for (const char *grant : c.grants)
            admin.executeRaw(QString::fromUtf8(grant).arg(who));
        // Recorded before either refusal, so the comparison after both languages covers both
        // attempts.
        const QStringList before = grantsOf(who);

        // Each language goes through expectRefused, which also runs MySqlSetup::create directly.
        for (bool english : {true, false}) {
            // The expected text comes from the same message functions, so this loop checks which
            // message is chosen. The exact wording is checked after the loop.
            const QString message = c.otherDatabases
                ? MySqlSetup::otherApplicationMessage(name, QString::fromUtf8(c.otherDatabases).split(QLatin1Char(',')), english)
                : MySqlSetup::widerRightsMessage(name, english);
            expectRefused(name, DbName, english, message);
        }
        // The grant lines must match exactly, so a revoke followed by a re-grant would also fail
        // here.
        EXPECT_EQ(grantsOf(who), before);
        // The database set up must not exist after any refusal.
        EXPECT_FALSE(databases().contains(DbName));
        // The account still logs in with its own password (the server takes
        // this test's connections from 127.0.0.1, not from localhost).
        if (QLatin1String(c.host) == QLatin1String("%")) {
            // Opening without a database name tests only that the account and its password are
            // intact.
            Database kept(QStringLiteral("tst-setup-kept"));
            EXPECT_NO_THROW(kept.open(QStringLiteral("MySQL"), TestMariaDb::server(), name, QStringLiteral("boss_pw"), QString()));
        }
    }

    // The administrator keeps its rights, the other application its data.
    Database boss(QStringLiteral("tst-setup-boss"));
    // The boss account must still create and drop a database, so its global rights were not
    // revoked.
    boss.open(QStringLiteral("MySQL"), TestMariaDb::server(), QStringLiteral("tstsetup_boss"), QStringLiteral("boss_pw"), QString());
    boss.executeRaw(QStringLiteral("CREATE DATABASE tstsetup_byboss"));
    boss.executeRaw(QStringLiteral("DROP DATABASE tstsetup_byboss"));
    Database shop(QStringLiteral("tst-setup-shop"));
    // The shop application logs in to its own database and writes, so neither its account nor its
    // data was touched.
    shop.open(QStringLiteral("MySQL"), TestMariaDb::server(), QStringLiteral("tstsetup_shopapp"), QStringLiteral("boss_pw"),
              QStringLiteral("tstsetupshop"));
    EXPECT_EQ(shop.execute(QStringLiteral("INSERT INTO guests (name) VALUES (:name)"), {{"name", QStringLiteral("kept")}}), 1);

    // The administrator refusal texts, English then Greek, in full.
    EXPECT_EQ(MySqlSetup::widerRightsMessage(QStringLiteral("boss"), true),
              QStringLiteral("The account boss already exists with rights beyond one database (an administrator's account). "
                             "The set-up would replace it. Choose another name."));
    EXPECT_EQ(MySqlSetup::widerRightsMessage(QStringLiteral("boss"), false),
              QStringLiteral("Ο λογαριασμός boss υπάρχει ήδη με δικαιώματα πέρα από μία βάση δεδομένων (λογαριασμός "
                             "διαχειριστή). Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα."));
    // One database gives the singular wording, two give the plural. The names are joined with ", "
    // in the order given.
    const struct {
        const char *databases;
        bool english;
        const char *message;
    } texts[] = {
        {"shop", true, "The account shopapp already exists with rights on the database shop, which belongs to another "
                       "application. The set-up would replace it. Choose another name."},
        {"crm,shop", true, "The account shopapp already exists with rights on the databases crm, shop, which belong to "
                           "another application. The set-up would replace it. Choose another name."},
        {"shop", false, "Ο λογαριασμός shopapp υπάρχει ήδη με δικαιώματα στη βάση δεδομένων shop, που ανήκει σε άλλη "
                        "εφαρμογή. Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα."},
        {"crm,shop", false, "Ο λογαριασμός shopapp υπάρχει ήδη με δικαιώματα στις βάσεις δεδομένων crm, shop, που ανήκουν "
                            "σε άλλη εφαρμογή. Η δημιουργία θα τον αντικαθιστούσε. Διαλέξτε άλλο όνομα."},
    };
    // The list is split on commas, as in the loop above, so "crm,shop" reaches the function as two
    // names.
    for (const auto &t : texts)
        EXPECT_EQ(MySqlSetup::otherApplicationMessage(QStringLiteral("shopapp"), QString::fromUtf8(t.databases).split(QLatin1Char(',')),
                                                      t.english),
                  QString::fromUtf8(t.message));
}

// An existing account whose rights reach only the database set up and the
// program's other databases is the program's own: it is dropped and created
// anew, with the new password and rights on the database set up only. So is
// one without any rights (left by a set-up that failed after creating it).
TEST_F(SetupMySqlTest, anAccountOnTheProgramsDatabasesOnlyIsRecreated)
{
    // A second database of the program, so that rights on it count as the program's own and not
    // another application's.
    TestMariaDb::createDatabase(QStringLiteral("tstsetup_prog"));
    // Only the '%' host is used, matching where the set-up makes its account.
    const QString who = QStringLiteral("'%1'@'%'").arg(Account);
    // Cases: rights on both program databases; table and column rights on the other one; rights on
    // the database set up alone; an unescaped name that matches no other database; no rights at
    // all.
    const std::vector<const char *> cases[] = {
        {"GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1", "GRANT ALL PRIVILEGES ON `tstsetup\\_prog`.* TO %1"},
        {"GRANT SELECT ON tstsetup_prog.rooms TO %1", "GRANT SELECT (room_number) ON tstsetup_prog.cleaning TO %1"},
        {"GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1"},
        {"GRANT ALL PRIVILEGES ON tstsetup_prog.* TO %1"},   // "_" matches no other database
        {},
    };
    // The first grant names the case in the trace. The case without grants is named "no rights".
    for (const auto &grants : cases) {
        SCOPED_TRACE(grants.empty() ? "no rights" : grants.front());
        // Dropped and remade each round, so each case starts with exactly its own grants and the
        // old password.
        admin.executeRaw(QStringLiteral("DROP USER IF EXISTS %1").arg(who));
        admin.executeRaw(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'old_pw'").arg(who));
        for (const char *grant : grants)
            admin.executeRaw(QString::fromUtf8(grant).arg(who));

        TdlgSetupMySQL dlg;
        connectAsAdmin(dlg);
        fill(dlg, Account, QStringLiteral("new_pw"), DbName);
        prompter.yesNoAnswers = {true};
        dlg.btCreateClick();
        // Cleared after checking, so a message from this case is not counted again in the next
        // one.
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join(QLatin1Char('\n')).toStdString();
        prompter.messages.clear();
        // ASSERT ends this case when nothing was created, since the later checks would only repeat
        // that failure.
        ASSERT_TRUE(dlg.FCreated);

        // Two lines are expected: the account's base line and the one grant on the database set
        // up. Any right on tstsetup_prog left over would be a third line.
        const QStringList grantLines = grantsOf(who);
        EXPECT_EQ(grantLines.size(), 2) << grantLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(grantLines.filter(QStringLiteral("GRANT ALL PRIVILEGES ON `tstsetup\\_db`.*")).size(), 1);
        // The old password must no longer open the account, so it was recreated with the new one.
        Database stale(QStringLiteral("tst-setup-stale"));
        EXPECT_THROW(stale.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("old_pw"), QString()), DbError);
        Database own(QStringLiteral("tst-setup-own"));
        // The new password opens the database set up, and an insert into its rooms table succeeds.
        own.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("new_pw"), DbName);
        EXPECT_EQ(own.execute(QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:room, 2)"), {{"room", QStringLiteral("7")}}),
                  1);
    }
}

// The program's own account, with rights on its one database, may be set up
// again: with a new password, and for another database.
TEST_F(SetupMySqlTest, theProgramsOwnAccountCanBeSetUpAgain)
{
    // The first round creates the account. The second meets it with rights on DbName only and must
    // replace its password without a refusal.
    for (const char *password : {"first_1", "second_2"}) {
        SCOPED_TRACE(password);
        TdlgSetupMySQL dlg;
        connectAsAdmin(dlg);
        fill(dlg, Account, QLatin1String(password), DbName);
        prompter.yesNoAnswers = {true};
        dlg.btCreateClick();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        ASSERT_TRUE(dlg.FCreated);
    }
    // Called directly with another database: the account's only right is on DbName, a program
    // database, so moving it is allowed.
    MySqlSetup::create(admin, Account, QStringLiteral("third_3"), QStringLiteral("tstsetup_other"), QStringLiteral("tersolins.sql"));
    Database own(QStringLiteral("tst-setup-own"));
    // The third password opens the new database, and the program's tables are there to write to.
    own.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("third_3"), QStringLiteral("tstsetup_other"));
    EXPECT_EQ(own.execute(QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:room, 2)"), {{"room", QStringLiteral("101")}}),
              1);
    // Closed so that the next set-up is not disturbed by the account's open session.
    own.close();

    // And back to the first database, from the one the account now reaches.
    TdlgSetupMySQL dlg;
    // The account now reaches tstsetup_other, which holds the program's tables, so going back to
    // DbName must still be allowed.
    connectAsAdmin(dlg);
    fill(dlg, Account, QStringLiteral("fourth_4"), DbName);
    prompter.yesNoAnswers = {true};
    dlg.btCreateClick();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_TRUE(dlg.FCreated);
}

// A database that holds tables that are not the program's (other names, or
// the program's names without its columns) is refused with its name before
// anything is dropped, and so is an account whose only database it is. An
// empty database, or one of the program's tables alone, may be replaced.
TEST_F(SetupMySqlTest, aDatabaseOfAnotherApplicationIsRefusedBeforeAnythingIsDropped)
{
    // tstsetupshop holds a foreign table with a row. tstsetupmixed uses the program's four table
    // names with other columns, so names alone do not make tables the program's.
    for (const char *sql : {"CREATE DATABASE tstsetupshop", "CREATE TABLE tstsetupshop.items (name VARCHAR(20))",
                            "INSERT INTO tstsetupshop.items VALUES ('kept')", "CREATE DATABASE tstsetupmixed",
                            "CREATE TABLE tstsetupmixed.rooms (id INT, name VARCHAR(20))",
                            "CREATE TABLE tstsetupmixed.cleaning (x INT)", "CREATE TABLE tstsetupmixed.archive (y INT)",
                            "CREATE TABLE tstsetupmixed.departures (z INT)", "INSERT INTO tstsetupmixed.rooms VALUES (1, 'kept')",
                            "CREATE USER 'tstsetup_shopapp'@'%' IDENTIFIED BY 'shop_pw'",
                            "GRANT ALL PRIVILEGES ON tstsetupshop.* TO 'tstsetup_shopapp'@'%'"})
        admin.executeRaw(QLatin1String(sql));
    // A program database with one extra table, so that a single foreign table refuses it.
    TestMariaDb::createDatabase(QStringLiteral("tstsetup_prog"));
    admin.executeRaw(QStringLiteral("CREATE TABLE tstsetup_prog.invoices (id INT)"));
    // The account and database to try, the message language, and the full refusal text.
    struct Case {
        const char *account;
        const char *database;
        bool english;
        const char *message;
    };
    // tstsetupmixed lists all four tables because none has the program's columns. tstsetup_prog
    // lists only invoices, since its other tables match.
    const Case cases[] = {
        {"tstsetup_account", "tstsetupshop", true,
         "The database tstsetupshop holds tables that are not the program's (items). The set-up would drop it. Choose "
         "another name."},
        {"tstsetup_shopapp", "tstsetupshop", false,
         "Η βάση δεδομένων tstsetupshop έχει πίνακες που δεν είναι του προγράμματος (items). Η δημιουργία θα τη διέγραφε. "
         "Διαλέξτε άλλο όνομα."},
        {"tstsetup_account", "tstsetupmixed", true,
         "The database tstsetupmixed holds tables that are not the program's (archive, cleaning, departures, rooms). The "
         "set-up would drop it. Choose another name."},
        {"tstsetup_account", "tstsetup_prog", true,
         "The database tstsetup_prog holds tables that are not the program's (invoices). The set-up would drop it. Choose "
         "another name."},
    };
    // The trace names the database, because the account repeats across rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.database);
        expectRefused(QLatin1String(c.account), QLatin1String(c.database), c.english, QString::fromUtf8(c.message));
    }
    // Judged by its one database, the other application's account is refused as such.
    EXPECT_EQ(MySqlSetup::accountRefusal(admin, QStringLiteral("tstsetup_shopapp"), QStringLiteral("tstsetupshop"), true),
              MySqlSetup::otherApplicationMessage(QStringLiteral("tstsetup_shopapp"), {QStringLiteral("tstsetupshop")}, true));
    // No row of the refused runs may have created Account on any host.
    EXPECT_FALSE(accountExists());
    // next() is true only if the row is still there, so the foreign data survived.
    EXPECT_EQ(admin.exec(QStringLiteral("SELECT name FROM tstsetupshop.items")).next(), true);
    EXPECT_EQ(admin.exec(QStringLiteral("SELECT name FROM tstsetupmixed.rooms")).next(), true);
    // The shop account must still log in to its own database after being refused.
    Database shop(QStringLiteral("tst-setup-shop"));
    EXPECT_NO_THROW(shop.open(QStringLiteral("MySQL"), TestMariaDb::server(), QStringLiteral("tstsetup_shopapp"),
                              QStringLiteral("shop_pw"), QStringLiteral("tstsetupshop")));

    // An empty database, and one that holds some of the program's tables (a
    // schema script that stopped), are replaced after the question.
    for (const char *sql : {"CREATE DATABASE tstsetupempty", "CREATE DATABASE tstsetup_db",
                            "CREATE TABLE tstsetup_db.rooms (room_number VARCHAR(64), room_pax INT, book_pax INT, book_baby INT, "
                            "double_bed INT, arrival DOUBLE, departure DOUBLE)"})
        admin.executeRaw(QLatin1String(sql));
    // An empty database, and DbName holding only a rooms table with the program's columns. Both
    // are accepted and replaced after one question.
    for (const QString &database : {QStringLiteral("tstsetupempty"), DbName}) {
        SCOPED_TRACE(database.toStdString());
        TdlgSetupMySQL dlg;
        connectAsAdmin(dlg);
        fill(dlg, Account, QStringLiteral("pw_1"), database);
        prompter.yesNoAnswers = {true};
        // Cleared so that exactly one question is counted for this round.
        prompter.questions.clear();
        dlg.btCreateClick();
        EXPECT_EQ(prompter.questions.size(), 1);
        // On failure, both message lists are printed, because a refusal shows as a message and a
        // failed run as an error.
        EXPECT_TRUE(dlg.FCreated) << prompter.messages.join('\n').toStdString() << prompter.errors.join('\n').toStdString();
    }
}

// A MySQL restore killed half-way leaves its staging tables, and after its
// swap the tables it took out, beside the four: they are the program's, for
// the database set up (dropped with it) and for another database that an
// existing account reaches. Only their exact names with the program's columns are.
TEST_F(SetupMySqlTest, aKilledRestoresTablesAreTheProgramsOwn)
{
    // The database whose extra tables are judged, once as the one set up and once as another
    // database of the account.
    const QString database = QStringLiteral("tstsetup_prog");
    // tables are definitions added beside the four. foreign is the one name expected in the
    // refusal, or null when every table counts as the program's.
    struct Case {
        const char *what;
        QStringList tables;    // made beside the four, "name definition" (%1 the database)
        const char *foreign;   // the table named as not the program's; none when all are
    };
    // Exact staging names are the program's when they copy a table with LIKE. Wrong columns,
    // another prefix, extra characters after the suffix or other capitals make the table foreign.
    const Case cases[] = {
        {"the tables it loaded", {"rooms_restore_new LIKE %1.rooms", "cleaning_restore_new LIKE %1.cleaning"}, nullptr},
        {"the tables its swap took out", {"archive_restore_old LIKE %1.archive", "departures_restore_old LIKE %1.departures"}, nullptr},
        {"a staging name without the program's columns", {"rooms_restore_new (id INT)"}, "rooms_restore_new"},
        {"another table with the suffix", {"items_restore_new LIKE %1.rooms"}, "items_restore_new"},
        {"a name that goes on after the suffix", {"rooms_restore_new2 LIKE %1.rooms"}, "rooms_restore_new2"},
        {"a staging name in other capitals", {"Rooms_restore_new LIKE %1.rooms"}, "Rooms_restore_new"},
    };
    // The case text is used as the trace, since several cases share the same tables.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Called each round. Each case's expectations hold only if the database has the four
        // tables plus this case's extras.
        TestMariaDb::createDatabase(database);
        // replace is used instead of arg because some definitions hold no %1, and replace leaves
        // those unchanged.
        for (const QString &table : c.tables)
            admin.executeRaw(QStringLiteral("CREATE TABLE %1.").arg(database) + QString(table).replace(QStringLiteral("%1"), database));
        // The account is remade with rights on this database only, so it is judged by this
        // database alone.
        admin.executeRaw(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Account));
        admin.executeRaw(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'old_pw'").arg(Account));
        admin.executeRaw(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(database, Account));
        // An empty list means no refusal, and refusal is then expected to return an empty QString.
        const QStringList foreign = c.foreign ? QStringList{QLatin1String(c.foreign)} : QStringList();
        // The database set up.
        EXPECT_EQ(MySqlSetup::refusal(admin, QStringLiteral("tstsetup_two"), database, true),
                  foreign.isEmpty() ? QString() : MySqlSetup::foreignDatabaseMessage(database, foreign, true));
        // Another database of the account set up.
        EXPECT_EQ(MySqlSetup::refusal(admin, Account, DbName, true),
                  foreign.isEmpty() ? QString() : MySqlSetup::otherApplicationMessage(Account, {database}, true));
    }
    // The set-up replaces a database with a killed restore's tables by the four alone.
    admin.executeRaw(QStringLiteral("DROP USER '%1'@'%'").arg(Account));
    // The account is gone and DbName holds the four tables plus one staging table.
    TestMariaDb::createDatabase(DbName);
    // The staging table copies rooms with LIKE, so it counts as the program's, and create may drop
    // the database with it.
    admin.executeRaw(QStringLiteral("CREATE TABLE %1.rooms_restore_new LIKE %1.rooms").arg(DbName));
    // create must succeed, because every table in the database counts as the program's.
    EXPECT_NO_THROW(MySqlSetup::create(admin, Account, QStringLiteral("pw_1"), DbName, QStringLiteral("tersolins.sql")));
    QSqlQuery left = admin.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
                                {{"db", DbName}});
    ASSERT_TRUE(left.next());
    // After the set-up only the four tables remain, so the staging table went with the old
    // database.
    EXPECT_EQ(left.value(0).toInt(), 4);
}

// What the question showed is checked again after it: another
// administrator's application that puts its table into the empty database
// while the question is open keeps its table, and the account is not made.
TEST_F(SetupMySqlTest, aTableThatAnotherDeskAddsWhileTheQuestionIsOpenIsKept)
{
    // Empty at first, so the question is allowed and asked.
    admin.executeRaw(QStringLiteral("CREATE DATABASE tstsetupempty"));
    TdlgSetupMySQL dlg;
    dlg.FEnglish = true;
    connectAsAdmin(dlg);
    fill(dlg, Account, QStringLiteral("pw_1"), QStringLiteral("tstsetupempty"));
    prompter.yesNoAnswers = {true};
    // whileAsking runs while the question is open. Another connection adds a foreign table with
    // one row, as another desk might.
    prompter.whileAsking = [] {
        Database other(QStringLiteral("tst-setup-other-desk"));
        TestMariaDb::open(other, QStringLiteral("tstsetupempty"));
        other.executeRaw(QStringLiteral("CREATE TABLE items (name VARCHAR(20))"));
        other.executeRaw(QStringLiteral("INSERT INTO items VALUES ('kept')"));
    };
    // A real click, so the error raised after the question is reported through the error prompt
    // rather than thrown into the test.
    child<QPushButton>(dlg, "btCreate")->click();
    // Cleared at once, so the hook does not run on a later question.
    prompter.whileAsking = nullptr;
    EXPECT_EQ(prompter.questions.size(), 1);
    // Reported as an error, not a refusal message, because the database is checked again after the
    // yes and only then found foreign.
    EXPECT_EQ(prompter.errors, QStringList{MySqlSetup::foreignDatabaseMessage(QStringLiteral("tstsetupempty"), {QStringLiteral("items")}, true)});
    expectConnectedState(dlg);
    EXPECT_FALSE(accountExists());
    // The other desk's row is still there, so nothing was dropped.
    QSqlQuery kept = admin.exec(QStringLiteral("SELECT COUNT(*) FROM tstsetupempty.items"));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toInt(), 1);
}

// An account of the name on another host would take the logins from that
// host (the server picks the most specific host): it is judged like the
// account itself, and replaced with it, so that the new login works from
// every host; an account that may not be replaced is refused on any host.
TEST_F(SetupMySqlTest, anAccountOfTheNameOnAnotherHostIsReplacedAndTheNewLoginWorks)
{
    // A program database for the second case's grant, so that grant does not count as another
    // application's.
    TestMariaDb::createDatabase(QStringLiteral("tstsetup_prog"));
    // %1: the account's name.
    const std::vector<const char *> cases[] = {
        {"CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'old_pw'"},
        {"DROP USER '%1'@'%'", "CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'old_pw'", "CREATE USER '%1'@'%' IDENTIFIED BY 'old_pw'",
         "GRANT ALL PRIVILEGES ON tstsetup_prog.* TO '%1'@'127.0.0.1'", "CREATE USER '%1'@'10.%' IDENTIFIED BY 'old_pw'"},
    };
    for (const auto &statements : cases) {
        // The statement count names the case in the trace.
        SCOPED_TRACE(statements.size());
        for (const char *sql : statements)
            admin.executeRaw(QString::fromUtf8(sql).arg(Account));
        TdlgSetupMySQL dlg;
        connectAsAdmin(dlg);
        fill(dlg, Account, QStringLiteral("new_pw"), DbName);
        prompter.yesNoAnswers = {true};
        prompter.errors.clear();
        dlg.btCreateClick();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
        EXPECT_TRUE(dlg.FCreated);
        // Lists every host the name now has.
        QSqlQuery hosts = admin.exec(QStringLiteral("SELECT Host FROM mysql.user WHERE User = :user"), {{"user", Account}});
        QStringList names;
        while (hosts.next())
            names << hosts.value(0).toString();
        // Only '%' is left: the accounts on other hosts were dropped with the replacement.
        EXPECT_EQ(names, QStringList{QStringLiteral("%")});
        // This test's connections come from 127.0.0.1.
        Database own(QStringLiteral("tst-setup-own"));
        EXPECT_NO_THROW(own.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("new_pw"), DbName));
    }
    // Another application's account on one host keeps every account of the name.
    admin.executeRaw(QStringLiteral("CREATE DATABASE tstsetupshop"));
    admin.executeRaw(QStringLiteral("CREATE TABLE tstsetupshop.items (name VARCHAR(20))"));
    admin.executeRaw(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY 'shop_pw'").arg(Account));
    admin.executeRaw(QStringLiteral("GRANT SELECT ON tstsetupshop.* TO '%1'@'127.0.0.1'").arg(Account));
    prompter.questions.clear();
    // One foreign host refuses the whole name, so neither the '%' account nor this one is touched.
    expectRefused(Account, DbName, true,
                  MySqlSetup::otherApplicationMessage(Account, {QStringLiteral("tstsetupshop")}, true));
    Database shop(QStringLiteral("tst-setup-shop"));
    EXPECT_NO_THROW(shop.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("shop_pw"),
                              QStringLiteral("tstsetupshop")));
}

// A set-up that cannot finish leaves the program's old account able to log
// in with its old password: what can be checked is refused before anything
// changes (an administrator who may not grant, a name the server does not
// take), and a failure part-way (a right that the administrator lacks for one
// of the database's rights, a schema script that breaks) comes before the new
// password. The message says what was left.
TEST_F(SetupMySqlTest, aSetUpThatCannotFinishLeavesTheOldAccountAbleToLogIn)
{
    // The account form reused by every case to drop, create and grant.
    const QString oldAccount = QStringLiteral("'%1'@'%'").arg(Account);
    // tstsetup_weak has every right but cannot grant. tstsetup_narrow can grant and create users
    // but lacks most of the rights the grant on the database carries.
    for (const char *sql : {"CREATE USER 'tstsetup_weak'@'%' IDENTIFIED BY 'weak_pw'",
                            "GRANT ALL PRIVILEGES ON *.* TO 'tstsetup_weak'@'%'",
                            "CREATE USER 'tstsetup_narrow'@'%' IDENTIFIED BY 'narrow_pw'",
                            "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, CREATE USER ON *.* TO 'tstsetup_narrow'@'%' "
                            "WITH GRANT OPTION"})
        admin.executeRaw(QLatin1String(sql));
    // 65 characters, one more than the 64 the refusal names.
    const QString longName = QString(65, QLatin1Char('d'));
    // The intact script, used to tell the cases apart and to restore it at the end.
    const QByteArray schema = readFile(QStringLiteral("tersolins.sql"));
    // refused means the problem is found before the question and shown as a message. Otherwise it
    // shows as one error whose text is built from message.
    struct Case {
        const char *what;
        const char *admin;
        const char *adminPassword;
        QString database;
        QByteArray script;
        bool refused;   // before the question
        QString message;
    };
    // %1 marks where the server's reason stands. The rest says the database and the old account
    // were left as they were.
    const QString stoppedAtGrant = QStringLiteral("The set-up stopped: %1\nThe database tstsetup_db was not changed. The "
                                                  "account tstsetup_account logs in with its old password as before.");
    // Weak admin and long name are refused before asking. The narrow admin fails at a grant before
    // the database is touched. The broken script keeps everything up to "CREATE TABLE cleaning"
    // and adds a broken statement, so it fails after the database is dropped.
    const Case cases[] = {
        {"an administrator who may not grant", "tstsetup_weak", "weak_pw", DbName, schema, true,
         MySqlSetup::noGrantRightMessage(QStringLiteral("tstsetup_weak"), true)},
        {"a database name too long", nullptr, nullptr, longName, schema, true,
         QStringLiteral("The name %1 is longer than 64 characters. Choose a shorter one.").arg(longName)},
        {"an administrator without one of the rights", "tstsetup_narrow", "narrow_pw", DbName, schema, false,
         stoppedAtGrant},
        {"a schema script that breaks after its first table", nullptr, nullptr, DbName,
         schema.left(schema.indexOf("CREATE TABLE cleaning")) + "CREATE TABLE cleaning (broken;\n", false,
         QStringLiteral("The set-up stopped: %1\nThe database tstsetup_db was dropped and is missing or incomplete. The "
                        "account tstsetup_account logs in with its old password as before.")},
    };
    // Each case starts with the program database holding one row and the old account on '%' with
    // its old password.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestMariaDb::createDatabase(DbName);
        admin.executeRaw(QStringLiteral("INSERT INTO %1.rooms (room_number, room_pax) VALUES ('7', 2)").arg(DbName));
        admin.executeRaw(QStringLiteral("DROP USER IF EXISTS %1").arg(oldAccount));
        admin.executeRaw(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'old_pw'").arg(oldAccount));
        admin.executeRaw(QStringLiteral("GRANT ALL PRIVILEGES ON `tstsetup\\_db`.* TO %1").arg(oldAccount));
        // Written to the same relative name that create is given.
        writeFile("tersolins.sql", c.script);
        TdlgSetupMySQL dlg;
        dlg.FEnglish = true;
        // The cases with their own administrator connect through the dialog, as a user would type
        // those credentials.
        if (c.admin) {
            dlg.FServer = TestMariaDb::server();
            dlg.FUserName = QLatin1String(c.admin);
            dlg.FPassword = QLatin1String(c.adminPassword);
            dlg.FormShow();
            dlg.btConnectClick();
        } else {
            connectAsAdmin(dlg);
        }
        // Always the existing account with a new password, so the checks below can tell which
        // password works.
        fill(dlg, Account, QStringLiteral("new_pw"), c.database);
        prompter.yesNoAnswers = {true};
        // All three lists are cleared, so the counts below see only this case.
        prompter.questions.clear();
        prompter.messages.clear();
        prompter.errors.clear();
        // A real click, so failures become reported errors instead of exceptions in the test.
        child<QPushButton>(dlg, "btCreate")->click();
        expectConnectedState(dlg);
        if (c.refused) {
            EXPECT_EQ(prompter.messages, QStringList{c.message});
            EXPECT_TRUE(prompter.questions.isEmpty());
        } else {
            ASSERT_EQ(prompter.errors.size(), 1);
            // The server's reason stands where the message has %1.
            const QStringList parts = c.message.split(QStringLiteral("%1"));
            EXPECT_TRUE(prompter.errors.first().startsWith(parts.first())) << prompter.errors.first().toStdString();
            EXPECT_TRUE(prompter.errors.first().endsWith(parts.last())) << prompter.errors.first().toStdString();
        }
        // The old password must still log in after every kind of failure.
        Database old(QStringLiteral("tst-setup-old"));
        EXPECT_NO_THROW(old.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("old_pw"), QString()));
        // The new password must not, since it is set only after everything else has worked.
        Database fresh(QStringLiteral("tst-setup-new"));
        EXPECT_THROW(fresh.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("new_pw"), QString()),
                     DbError);
        // With the intact script the database is never dropped, so the row must remain. The broken
        // script leaves it dropped and skips this check.
        if (c.script == schema) {
            QSqlQuery kept = admin.exec(QStringLiteral("SELECT COUNT(*) FROM %1.rooms").arg(DbName));
            ASSERT_TRUE(kept.next());
            EXPECT_EQ(kept.value(0).toInt(), 1);
        }
    }
    // A new account that the set-up made before such a failure goes again.
    admin.executeRaw(QStringLiteral("DROP USER %1").arg(oldAccount));
    writeFile("tersolins.sql", schema);
    TdlgSetupMySQL dlg;
    dlg.FEnglish = true;
    dlg.FServer = TestMariaDb::server();
    // The narrow administrator again, now with no account to keep.
    dlg.FUserName = QStringLiteral("tstsetup_narrow");
    dlg.FPassword = QStringLiteral("narrow_pw");
    dlg.FormShow();
    dlg.btConnectClick();
    fill(dlg, Account, QStringLiteral("new_pw"), DbName);
    prompter.yesNoAnswers = {true};
    prompter.errors.clear();
    child<QPushButton>(dlg, "btCreate")->click();
    ASSERT_EQ(prompter.errors.size(), 1);
    // The ending differs from the earlier one: there was no old account, so the message says none
    // was created.
    EXPECT_TRUE(prompter.errors.first().endsWith(QStringLiteral("\nThe database tstsetup_db was not changed. The account "
                                                                "tstsetup_account was not created.")))
        << prompter.errors.first().toStdString();
    EXPECT_FALSE(accountExists());
}

// An administrator whose rights come through a role: the server applies the
// rights of the roles that the session has enabled (the default role at
// login, and the roles granted to it), and the set-up takes them as it does.
// A role that is not enabled, or one without the right to grant, gives none.
TEST_F(SetupMySqlTest, anAdministratorWhoseRightsComeThroughADefaultRoleSetsUp)
{
    // allrole has every right with grant option, and outerrole wraps it. createrole has only
    // CREATE USER. Three admins have a default role; tstsetup_notset has allrole granted but not
    // enabled.
    for (const char *sql : {"CREATE ROLE tstsetup_allrole", "GRANT ALL PRIVILEGES ON *.* TO tstsetup_allrole WITH GRANT OPTION",
                            "CREATE ROLE tstsetup_outerrole", "GRANT tstsetup_allrole TO tstsetup_outerrole",
                            "CREATE ROLE tstsetup_createrole", "GRANT CREATE USER ON *.* TO tstsetup_createrole",
                            "CREATE USER 'tstsetup_roleadmin'@'%' IDENTIFIED BY 'role_pw'",
                            "GRANT tstsetup_allrole TO 'tstsetup_roleadmin'@'%'",
                            "SET DEFAULT ROLE tstsetup_allrole FOR 'tstsetup_roleadmin'@'%'",
                            "CREATE USER 'tstsetup_nested'@'%' IDENTIFIED BY 'role_pw'",
                            "GRANT tstsetup_outerrole TO 'tstsetup_nested'@'%'",
                            "SET DEFAULT ROLE tstsetup_outerrole FOR 'tstsetup_nested'@'%'",
                            "CREATE USER 'tstsetup_rolenarrow'@'%' IDENTIFIED BY 'role_pw'",
                            "GRANT tstsetup_createrole TO 'tstsetup_rolenarrow'@'%'", "GRANT SELECT ON mysql.* TO 'tstsetup_rolenarrow'@'%'",
                            "SET DEFAULT ROLE tstsetup_createrole FOR 'tstsetup_rolenarrow'@'%'",
                            "CREATE USER 'tstsetup_notset'@'%' IDENTIFIED BY 'role_pw'",
                            "GRANT tstsetup_allrole TO 'tstsetup_notset'@'%'"})
        admin.executeRaw(QLatin1String(sql));
    // may says whether the roles enabled at login let this admin set up.
    const struct {
        const char *admin;
        bool may;
    } cases[] = {
        {"tstsetup_roleadmin", true},
        {"tstsetup_nested", true},
        {"tstsetup_rolenarrow", false},
        {"tstsetup_notset", false},
    };
    // Each admin logs in with its own connection, so its session has exactly its default role.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.admin);
        Database roled(QStringLiteral("tst-setup-roled"));
        roled.open(QStringLiteral("MySQL"), TestMariaDb::server(), QLatin1String(c.admin), QStringLiteral("role_pw"), QString());
        // refusal returns an empty string when the admin may set up, and otherwise the
        // missing-grant message naming the admin.
        EXPECT_EQ(MySqlSetup::refusal(roled, Account, DbName, true),
                  c.may ? QString() : MySqlSetup::noGrantRightMessage(QLatin1String(c.admin), true));
        // A refused admin is not asked to create, so its failure cannot leave anything behind.
        if (!c.may)
            continue;
        // The nested role's rights must reach through outerrole to allrole for this to pass.
        EXPECT_NO_THROW(MySqlSetup::create(roled, Account, QStringLiteral("pw_1"), DbName, QStringLiteral("tersolins.sql")));
        Database own(QStringLiteral("tst-setup-own"));
        EXPECT_NO_THROW(own.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("pw_1"), DbName));
    }
}

// A "no" to the question leaves the database, its row and the absent account as they were.
TEST_F(SetupMySqlTest, answeringNoChangesNothing)
{
    // A program database with one row, which must survive.
    TestMariaDb::createDatabase(DbName);
    {
        // The block closes this connection before the dialog runs, so it does not interfere with
        // the set-up.
        Database existing(QStringLiteral("tst-setup-existing"));
        TestMariaDb::open(existing, DbName);
        existing.execute(QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:room, 3)"),
                         {{"room", QStringLiteral("12")}});
    }
    TdlgSetupMySQL dlg;
    connectAsAdmin(dlg);
    fill(dlg, Account, QStringLiteral("secret"), DbName);
    // The single queued answer is no.
    prompter.yesNoAnswers = {false};
    dlg.btCreateClick();
    EXPECT_EQ(prompter.questions.size(), 1);
    expectConnectedState(dlg);
    EXPECT_FALSE(accountExists());
    QSqlQuery q = admin.exec(QStringLiteral("SELECT COUNT(*) FROM ") + DbName + QStringLiteral(".rooms"));
    ASSERT_TRUE(q.next());
    // The row count is still 1, so the database was not dropped.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// The missing script is found before the database is dropped or the account made.
TEST_F(SetupMySqlTest, aMissingSchemaScriptIsReportedBeforeAnythingChanges)
{
    TestMariaDb::createDatabase(DbName);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("tersolins.sql"))));
    TdlgSetupMySQL dlg;
    connectAsAdmin(dlg);
    fill(dlg, Account, QStringLiteral("secret"), DbName);
    prompter.yesNoAnswers = {true};
    // A real click, so the failure is reported as one error.
    child<QPushButton>(dlg, "btCreate")->click();
    ASSERT_EQ(prompter.errors.size(), 1);
    // The error names the missing file.
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("tersolins.sql")));
    expectConnectedState(dlg);
    EXPECT_FALSE(accountExists());
    QSqlQuery q = admin.exec(QStringLiteral("SELECT COUNT(*) FROM ") + DbName + QStringLiteral(".rooms"));
    // The rooms query still runs, so the database was not dropped.
    EXPECT_TRUE(q.next());
}

// A failed login throws when btConnectClick is called directly, and shows one error when the
// button is clicked. The dialog stays in its opened state.
TEST_F(SetupMySqlTest, aFailedConnectionIsReportedAndLeavesItOpened)
{
    TdlgSetupMySQL dlg;
    dlg.FServer = TestMariaDb::server();
    // Leading spaces on the user name show that it is trimmed even when the connection fails.
    dlg.FUserName = QStringLiteral("  ") + TestMariaDb::adminUser();
    dlg.FPassword = QStringLiteral("wrong");
    dlg.FormShow();
    // A direct call lets the DbError propagate to the caller.
    EXPECT_THROW(dlg.btConnectClick(), DbError);
    EXPECT_EQ(dlg.FUserName, TestMariaDb::adminUser());

    // The button path reports the same failure through the error prompt instead of throwing.
    child<QPushButton>(dlg, "btConnect")->click();
    EXPECT_EQ(prompter.errors.size(), 1);
    // Connect stays available and Create unavailable, so the user can correct the login.
    EXPECT_TRUE(child<QPushButton>(dlg, "btConnect")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dlg, "btCreate")->isEnabled());
    EXPECT_TRUE(edit(dlg, "edServer")->isEnabled());
    EXPECT_TRUE(edit(dlg, "edDatabase")->isHidden());
}

TEST_F(SetupMySqlTest, aNetworkFirstStartWritesTheNewAccountWithItsPasswordSealed)
{
    // The key file goes into the test folder, so sealing the password makes no key outside it.
    PasswordProtect::setKeyFilePath(path(QStringLiteral("secret.key")));
    // The first dialog handler answers the first-start dialog: network, then OK. The handlers are
    // used in the order the dialogs open.
    prompter.dialogHandlers.push_back([](QDialog &d) {
        // The cast relies on the first dialog opened being the first-start dialog, which the list
        // of dialogs below confirms.
        auto &first = static_cast<TdlgFirstTime &>(d);
        child<QRadioButton>(first, "rbgDatabaseItem1")->click();
        first.btOKClick();
        return first.result();
    });
    // The set-up dialog opens in Greek with root and tersolins preset. The handler connects as the
    // test administrator and creates the account.
    prompter.dialogHandlers.push_back([this](QDialog &d) {
        auto &setup = static_cast<TdlgSetupMySQL &>(d);
        EXPECT_FALSE(setup.FEnglish);
        EXPECT_EQ(setup.FUserName, QStringLiteral("root"));
        EXPECT_EQ(setup.FDatabaseName, QStringLiteral("tersolins"));
        // FormShow first, then the edits are overwritten, since connecting reads the edits.
        setup.FormShow();
        edit(setup, "edServer")->setText(TestMariaDb::server());
        edit(setup, "edUsername")->setText(TestMariaDb::adminUser());
        edit(setup, "edPassword")->setText(TestMariaDb::adminPassword());
        setup.btConnectClick();
        fill(setup, Account, QStringLiteral("Net_pass7"), DbName);
        prompter.yesNoAnswers = {true};
        setup.btCreateClick();
        return setup.result();
    });
    Tersolins program;
    // createWindows runs the first start, because no User.ini exists in the test folder.
    ASSERT_TRUE(program.createWindows());
    // Exactly these two dialogs, in this order, so no other prompt opened.
    EXPECT_EQ(prompter.dialogs, (QStringList{QStringLiteral("dlgFirstTime"), QStringLiteral("dlgSetupMySQL")}));
    // The Greek success message is the only message.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("Το αρχείο δημιουργήθηκε επιτυχώς!")});
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    const QString ini = QString::fromUtf8(readFile(QStringLiteral("User.ini")));
    // The [MySQL] section holds the server, the new account and a password starting with "enc:",
    // so the sealed form was stored.
    EXPECT_TRUE(ini.contains(QStringLiteral("[MySQL]\nServer=") + TestMariaDb::server() + QStringLiteral("\nUsername=")
                             + Account + QStringLiteral("\nPassword=enc:")))
        << ini.toStdString();
    // Neither the new account's password nor the administrator's appears in clear anywhere in the
    // file.
    EXPECT_FALSE(ini.contains(QStringLiteral("Net_pass7")));
    EXPECT_FALSE(ini.contains(TestMariaDb::adminPassword()));
    program.mainWindow()->show();
    // The window title names the network mode, so the settings just written were read back.
    EXPECT_EQ(program.mainWindow()->windowTitle(), QStringLiteral("Varduna - Δίκτυο"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    // Reset so later tests do not seal with this folder's key.
    PasswordProtect::setKeyFilePath(QString());
}

// --- The set-up on a server of the test's own ----------------------------------
// These cases would harm the server's own databases if they failed: they run
// on a server that no other test uses.

class SetupOwnServerTest : public SetupMySqlTest {
protected:
    // This suite starts its own server, whose use() is called only when start() succeeds.
    static void SetUpTestSuite()
    {
        server = new PrivateMariaDb;
        if (server->start())
            server->use();
    }
    // Deleting the PrivateMariaDb ends this suite's server, and the pointer is cleared for the
    // next suite.
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // One server shared by all tests of the suite, set in SetUpTestSuite.
    static PrivateMariaDb *server;
};

PrivateMariaDb *SetupOwnServerTest::server = nullptr;

// mysql, sys, information_schema and performance_schema are refused in any capitals, before any
// statement runs. The list of databases and the user table stay as they were.
TEST_F(SetupOwnServerTest, theServersOwnDatabasesAreRefusedBeforeAnythingRuns)
{
    // Taken first, so the end can show that no database was added or dropped.
    const QStringList before = databases();
    // Stops the test when the server lacks these databases, since the refusals would then prove
    // nothing.
    ASSERT_TRUE(before.contains(QStringLiteral("mysql")) && before.contains(QStringLiteral("sys")));
    struct Case {
        const char *name;
        bool english;
        const char *message;
    };
    // Mixed capitals such as "SYS" and "Information_Schema" must still be recognised, and each
    // message repeats the name as typed.
    const Case cases[] = {
        {"mysql", true, "The database mysql belongs to the MySQL server itself. Choose another name."},
        {"SYS", false, "Η βάση δεδομένων SYS ανήκει στον ίδιο τον διακομιστή MySQL. Διαλέξτε άλλο όνομα."},
        {"Information_Schema", true,
         "The database Information_Schema belongs to the MySQL server itself. Choose another name."},
        {"performance_schema", false,
         "Η βάση δεδομένων performance_schema ανήκει στον ίδιο τον διακομιστή MySQL. Διαλέξτε άλλο όνομα."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Each refusal is checked through the dialog and through create alike.
        expectRefused(Account, name, c.english, QString::fromUtf8(c.message));
        EXPECT_FALSE(accountExists()) << c.name;
    }
    EXPECT_EQ(databases(), before);
    QSqlQuery users = admin.exec(QStringLiteral("SELECT COUNT(*) FROM mysql.user"));
    ASSERT_TRUE(users.next());
    // mysql.user still has rows, so the server's accounts were not touched.
    EXPECT_GT(users.value(0).toInt(), 0);
}

TEST_F(SetupOwnServerTest, anUnderscoreInTheDatabaseNameGrantsThatDatabaseOnly)
{
    // "_" in a grant's database name matches any one character: hotelXa is a
    // neighbour that the account for hotel_a must not reach.
    for (const char *sql : {"DROP DATABASE IF EXISTS hotelXa", "DROP DATABASE IF EXISTS hotelZa", "CREATE DATABASE hotelXa",
                            "CREATE TABLE hotelXa.guests (name VARCHAR(20))", "INSERT INTO hotelXa.guests VALUES ('kept')"})
        admin.executeRaw(QLatin1String(sql));
    // The set-up for hotel_a runs after hotelXa exists with a row, and must not reach it.
    TdlgSetupMySQL dlg;
    connectAsAdmin(dlg);
    fill(dlg, Account, QStringLiteral("pw_1"), QStringLiteral("hotel_a"));
    prompter.yesNoAnswers = {true};
    dlg.btCreateClick();
    // The errors are printed on failure, since a refused or failed set-up would explain it.
    ASSERT_TRUE(dlg.FCreated) << prompter.errors.join(QLatin1Char('\n')).toStdString();

    Database own(QStringLiteral("tst-setup-own"));
    own.open(QStringLiteral("MySQL"), dlg.FServer, dlg.FUserName, dlg.FPassword, dlg.FDatabaseName);
    EXPECT_EQ(own.execute(QStringLiteral("INSERT INTO rooms (room_number, room_pax) VALUES (:room, 2)"),
                          {{"room", QStringLiteral("101")}}),
              1);
    // Reading, deleting and creating a matching name must all be refused for the new account.
    EXPECT_THROW(own.exec(QStringLiteral("SELECT COUNT(*) FROM hotelXa.guests")), DbError);
    EXPECT_THROW(own.execute(QStringLiteral("DELETE FROM hotelXa.guests")), DbError);
    // hotelZa also matches hotel_a under "_", so CREATE DATABASE on it must fail.
    EXPECT_THROW(own.executeRaw(QStringLiteral("CREATE DATABASE hotelZa")), DbError);

    // The row in hotelXa must still be there.
    QSqlQuery kept = admin.exec(QStringLiteral("SELECT COUNT(*) FROM hotelXa.guests"));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toInt(), 1);
    // Case-insensitive, because the server may report the name folded.
    EXPECT_FALSE(databases().contains(QStringLiteral("hotelZa"), Qt::CaseInsensitive));
}

// A server that keeps database names in lower case (lower_case_table_names=1,
// the default of MySQL on Windows): the grant on "TstSetupHotel" reads
// "tstsetuphotel", the same database.
class CaseFoldingSetupTest : public SetupMySqlTest {
protected:
    // This suite's server keeps database names in lower case. use() is called only when start()
    // succeeds with that option.
    static void SetUpTestSuite()
    {
        server = new PrivateMariaDb;
        if (server->start({QStringLiteral("--lower-case-table-names=1")}))
            server->use();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // The capitalised database is dropped before the base TearDown closes the admin connection.
    void TearDown() override
    {
        admin.executeRaw(QStringLiteral("DROP DATABASE IF EXISTS TstSetupHotel"));
        SetupMySqlTest::TearDown();
    }

    // The suite's own server, separate from the one in SetupOwnServerTest.
    static PrivateMariaDb *server;
};

PrivateMariaDb *CaseFoldingSetupTest::server = nullptr;

// The set-up of a database named with capitals runs again for its own account,
// also where the database is incomplete or gone (as a stopped set-up or a
// hand leaves it); one with a table of another application is still refused.
TEST_F(CaseFoldingSetupTest, theSetUpOfADatabaseNamedWithCapitalsRunsAgain)
{
    // Confirms the option took effect. Without it, the cases would not test name folding.
    QSqlQuery mode = admin.exec(QStringLiteral("SELECT @@lower_case_table_names"));
    ASSERT_TRUE(mode.next());
    ASSERT_EQ(mode.value(0).toInt(), 1);
    // Typed with capitals. The server stores it as tstsetuphotel.
    const QString database = QStringLiteral("TstSetupHotel");
    // before changes the database between the two set-ups. refusal, when set, is the full expected
    // message.
    const struct {
        const char *what;
        const char *before;    // run between the first set-up and the second
        const char *refusal;   // none: set up again
    } cases[] = {
        {"as it was made", nullptr, nullptr},
        {"a table dropped", "DROP TABLE TstSetupHotel.archive", nullptr},
        {"the database dropped", "DROP DATABASE TstSetupHotel", nullptr},
        {"a table of another application", "CREATE TABLE TstSetupHotel.items (id INT)",
         "The database TstSetupHotel holds tables that are not the program's (items). The set-up would drop it. "
         "Choose another name."},
    };
    // The case text is used as the trace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the database, so the first create below makes it whole.
        admin.executeRaw(QStringLiteral("DROP DATABASE IF EXISTS TstSetupHotel"));
        // The first set-up, run directly with the first password.
        MySqlSetup::create(admin, Account, QStringLiteral("first_1"), database, QStringLiteral("tersolins.sql"));
        if (c.before)
            admin.executeRaw(QLatin1String(c.before));
        prompter.questions.clear();
        // A foreign table is refused even though the account's grant folds to the same database
        // name.
        if (c.refusal) {
            expectRefused(Account, database, true, QString::fromUtf8(c.refusal));
            continue;
        }
        // Cleared so that the check below sees only this second set-up.
        prompter.messages.clear();
        TdlgSetupMySQL dlg;
        dlg.FEnglish = true;
        connectAsAdmin(dlg);
        fill(dlg, Account, QStringLiteral("second_2"), database);
        prompter.yesNoAnswers = {true};
        // The second set-up must not mistake the folded grant for another database.
        dlg.btCreateClick();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
        ASSERT_TRUE(dlg.FCreated);
        Database own(QStringLiteral("tst-setup-own"));
        own.open(QStringLiteral("MySQL"), TestMariaDb::server(), Account, QStringLiteral("second_2"), database);
        // The archive table exists again, even in the case where it was dropped, so the set-up
        // rebuilt the database.
        EXPECT_EQ(own.execute(QStringLiteral("INSERT INTO archive (room_number, cleaning_action, cleaning_date) VALUES ('101', 1, 2)")), 1);
    }
}

// --- The stored database password ----------------------------------------------

class PasswordProtectTest : public TempDirTest {
protected:
    // The key path lies in two folder levels that do not exist yet, so sealing must create them.
    void SetUp() override
    {
        TempDirTest::SetUp();
        PasswordProtect::setKeyFilePath(path(QStringLiteral("config/tersolins/secret.key")));
    }
    // Reset to an empty path, so later tests do not use this folder's key.
    void TearDown() override
    {
        PasswordProtect::setKeyFilePath(QString());
        TempDirTest::TearDown();
    }
};

// Sealing makes the key file, starts the stored text with "enc:", and hides the password even
// after base64 decoding. Unsealing gives it back. The key and its folder are readable by the owner
// only.
TEST_F(PasswordProtectTest, roundTripWithAKeyOnlyTheUserCanRead)
{
    const QString keyFile = PasswordProtect::keyFilePath();
    // No key yet, so the first protect must create it.
    EXPECT_FALSE(QFile::exists(keyFile));
    // An ASCII password and a Greek one with spaces, so non-ASCII and spaces both survive the
    // round trip.
    for (const QString &clear : {QStringLiteral("Pass_word9"), QStringLiteral("κωδικός με κενά")}) {
        const QString stored = PasswordProtect::protect(clear);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("enc:"))) << stored.toStdString();
        EXPECT_FALSE(stored.contains(clear));
        // Decoding the part after "enc:" must still not show the UTF-8 bytes of the password.
        EXPECT_FALSE(QByteArray::fromBase64(stored.mid(4).toLatin1()).contains(clear.toUtf8()));
        EXPECT_EQ(PasswordProtect::unprotect(stored), clear);
    }
    // Two seals of the same text differ, so each seal uses fresh randomness.
    EXPECT_NE(PasswordProtect::protect(QStringLiteral("same")), PasswordProtect::protect(QStringLiteral("same")));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    // Only the owner may read and write the key (0600), and only the owner may enter its folder
    // (0700).
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("config/tersolins"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Empty passwords stay empty. Stored text that cannot be opened comes back as it stands, so a
// password typed in clear into User.ini still works.
TEST_F(PasswordProtectTest, emptyStaysEmptyAndWhatCannotBeOpenedIsTakenAsItStands)
{
    EXPECT_EQ(PasswordProtect::protect(QString()), QString());
    EXPECT_EQ(PasswordProtect::unprotect(QString()), QString());
    // No "enc:" prefix means the text is taken as a clear password.
    EXPECT_EQ(PasswordProtect::unprotect(QStringLiteral("typed_in_clear")), QStringLiteral("typed_in_clear"));
    // The prefix with text that is not valid base64 is returned unchanged rather than raising an
    // error.
    EXPECT_EQ(PasswordProtect::unprotect(QStringLiteral("enc:not base64!")), QStringLiteral("enc:not base64!"));
    // Well-formed base64 that does not open is also returned unchanged.
    EXPECT_EQ(PasswordProtect::unprotect(QStringLiteral("enc:c2hvcnQ=")), QStringLiteral("enc:c2hvcnQ="));

    // Sealed with another user's key: not readable here.
    const QString stored = PasswordProtect::protect(QStringLiteral("secret"));
    // A different key file for the same process, standing for another user's key.
    PasswordProtect::setKeyFilePath(path(QStringLiteral("other.key")));
    // Sealing once creates the other key file.
    PasswordProtect::protect(QStringLiteral("makes the other key"));
    // The first seal does not open with the other key, so it is returned unchanged.
    EXPECT_EQ(PasswordProtect::unprotect(stored), stored);
}

TEST_F(PasswordProtectTest, aMissingKeyFileIsNamedInTheLanguageOfTheWindow)
{
    // Sealed under the fixture's key, which exists from here on.
    const QString stored = PasswordProtect::protect(QStringLiteral("secret"));
    const QString missing = path(QStringLiteral("missing/secret.key"));
    // A path whose folder does not exist, so unsealing finds no key.
    PasswordProtect::setKeyFilePath(missing);
    const struct {
        const char *language;
        QString message;
    } cases[] = {
        {"English", QStringLiteral("The database password cannot be opened: the key file \"%1\" is missing. "
                                   "Enter the password again in User.ini.")
                        .arg(missing)},
        {"Greek", QStringLiteral("Ο κωδικός της βάσης δεδομένων δεν μπορεί να ανοιχτεί: λείπει το αρχείο κλειδιού \"%1\". "
                                 "Γράψτε τον κωδικό ξανά στο User.ini.")
                      .arg(missing)},
    };
    for (const auto &c : cases) {
        // Globals::Language picks the language of the thrown message.
        Globals::Language = QLatin1String(c.language);
        try {
            // Unsealing with a missing key must throw SettingsError, unlike a seal that merely
            // does not open.
            PasswordProtect::unprotect(stored);
            ADD_FAILURE() << "no error for a missing key file";
        } catch (const SettingsError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // No key is made for reading.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(PasswordProtectTest, aDamagedKeyFileIsReportedNotReplaced)
{
    // Nine bytes, too short to be a key.
    writeFile(QStringLiteral("short.key"), QByteArray("too short"));
    PasswordProtect::setKeyFilePath(path(QStringLiteral("short.key")));
    // Sealing with the short key throws instead of making a new key.
    EXPECT_THROW(PasswordProtect::protect(QStringLiteral("secret")), SettingsError);
    // The damaged file's contents are unchanged, so a backup could still be put back.
    EXPECT_EQ(readFile(QStringLiteral("short.key")), QByteArray("too short"));
}

// An earlier version killed between making the key file and writing it left
// it empty: no password can have been sealed with it.
TEST_F(PasswordProtectTest, anEmptyKeyFileIsMadeAnew)
{
    // An empty key file is made by hand where the fixture expects the key.
    const QString keyFile = PasswordProtect::keyFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile).absolutePath()));
    QFile empty(keyFile);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Sealing replaces the empty file with a real key, since nothing can have been sealed with an
    // empty one.
    const QString stored = PasswordProtect::protect(QStringLiteral("secret"));
    EXPECT_EQ(PasswordProtect::unprotect(stored), QStringLiteral("secret"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    // The new key is 32 bytes, with owner-only rights.
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only secret.key remains in its folder, so no temporary file was left behind.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("secret.key")});
}

TEST_F(PasswordProtectTest, whatStopsASealingIsSaidInTheLanguageOfTheWindow)
{
    // A key too short to use, and a plain file under whose name a folder is expected.
    writeFile(QStringLiteral("short.key"), QByteArray("too short"));
    writeFile(QStringLiteral("a file"), QByteArray());
    const QString damaged = path(QStringLiteral("short.key"));
    const QString underAFile = path(QStringLiteral("a file/secret.key"));
    // A fixed path used only to fill the message texts.
    const QString file = QStringLiteral("/home/user/.config/tersolins/secret.key");
    // Returns the message of the AppError that sealing throws, or "no error" when none is thrown.
    const auto sealing = [](const QString &keyFile) {
        PasswordProtect::setKeyFilePath(keyFile);
        try {
            PasswordProtect::protect(QStringLiteral("secret"));
        } catch (const AppError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    // Opening SQLite with no file name must throw, and its message is the one compared.
    const auto opening = [] {
        Database conn(QStringLiteral("nameless"));
        try {
            conn.open(QStringLiteral("SQLite"), QString(), QString(), QString(), QString());
        } catch (const AppError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    // Each case sets a language, calls a function that returns a message, and compares it with the
    // text expected.
    const struct {
        const char *language;
        std::function<QString()> message;
        QString expected;
    } cases[] = {
        {"English", [&] { return sealing(damaged); },
         QStringLiteral("The key file \"%1\" is damaged. Put back a copy of it, or remove it and try again: a password "
                        "sealed with it is then entered again in User.ini.")
             .arg(damaged)},
        {"Greek", [&] { return sealing(damaged); },
         QStringLiteral("Το αρχείο κλειδιού \"%1\" είναι κατεστραμμένο. Βάλτε πίσω ένα αντίγραφό του, ή διαγράψτε το και "
                        "δοκιμάστε ξανά: ένας κωδικός κρυπτογραφημένος με αυτό γράφεται τότε ξανά στο User.ini.")
             .arg(damaged)},
        {"English", [&] { return sealing(underAFile); },
         QStringLiteral("Cannot create the key file \"%1\": Not a directory").arg(underAFile)},
        {"Greek", [&] { return sealing(underAFile); },
         QStringLiteral("Δεν μπορεί να δημιουργηθεί το αρχείο κλειδιού \"%1\": Not a directory").arg(underAFile)},
        {"English", opening, QStringLiteral("No database file name is set (Database in the section [SQLite] of User.ini)")},
        {"Greek", opening,
         QStringLiteral("Δεν έχει οριστεί όνομα αρχείου βάσης δεδομένων (Database στην ενότητα [SQLite] του User.ini)")},
        // What the system rarely lets happen: the texts alone.
        {"English", [&] { return SettingsTexts::keyFileNotWritten(false, file, QStringLiteral("No space left on device")); },
         QStringLiteral("Cannot write the key file \"%1\": No space left on device").arg(file)},
        {"Greek", [&] { return SettingsTexts::keyFileNotWritten(true, file, QStringLiteral("No space left on device")); },
         QStringLiteral("Δεν μπορεί να γραφτεί το αρχείο κλειδιού \"%1\": No space left on device").arg(file)},
        {"English", [&] { return SettingsTexts::keyFileUnreadable(false, file, QStringLiteral("Permission denied")); },
         QStringLiteral("Cannot read the key file \"%1\": Permission denied").arg(file)},
        {"Greek", [&] { return SettingsTexts::keyFileUnreadable(true, file, QStringLiteral("Permission denied")); },
         QStringLiteral("Δεν μπορεί να διαβαστεί το αρχείο κλειδιού \"%1\": Permission denied").arg(file)},
        {"English", [] { return SettingsTexts::encryptionNotStarted(false); },
         QStringLiteral("The encryption library could not be started")},
        {"Greek", [] { return SettingsTexts::encryptionNotStarted(true); },
         QStringLiteral("Η βιβλιοθήκη κρυπτογράφησης δεν μπόρεσε να ξεκινήσει")},
    };
    // The language is set before each call, because the texts read Globals::Language when built.
    for (const auto &c : cases) {
        Globals::Language = QLatin1String(c.language);
        EXPECT_EQ(c.message(), c.expected);
    }
    // The damaged key is still unchanged after being used twice.
    EXPECT_EQ(readFile(QStringLiteral("short.key")), QByteArray("too short"));
}

// Two copies of the program make the key at once, or one is killed while it
// makes it: a reader sees no key file or a whole one, and the copy that comes
// second uses the key that the first one put in place.
// A key's folder on a file system that makes no hard links (some network
// shares, a FAT drive): the key is made there all the same, whole, and no
// temporary stays beside it.
TEST_F(PasswordProtectTest, aKeyIsMadeWhereTheFileSystemHasNoHardLinks)
{
    // The key is made in a separate helper process, in its "nolink" mode.
    const QString keyFile = PasswordProtect::keyFilePath();
    QFile::remove(keyFile);
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(KEY_HELPER), {keyFile, QStringLiteral("secret"), QStringLiteral("nolink")});
    // Up to 30 seconds for the helper to finish.
    ASSERT_TRUE(helper.waitForFinished(30000));
    // The helper prints the sealed password, trimmed of its line ending here.
    const QString sealed = QString::fromLatin1(helper.readAll().trimmed());
    EXPECT_EQ(helper.exitCode(), 0) << sealed.toStdString();
    // The key is whole at 32 bytes.
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    // This process opens what the helper sealed, so both read the same key file.
    EXPECT_EQ(PasswordProtect::unprotect(sealed), QStringLiteral("secret"));
    // Only the key file remains in the folder, with no temporary beside it.
    EXPECT_EQ(QDir(QFileInfo(keyFile).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(keyFile).fileName()});
}

TEST_F(PasswordProtectTest, aKeyBeingMadeIsNeverSeenHalfWritten)
{
    const QString keyFile = PasswordProtect::keyFilePath();
    // In one round the other process is killed while holding. In the other it finishes after this
    // process has made the key.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "second");
        QFile::remove(keyFile);
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // "hold" makes the helper stop part-way through making the key and wait for a line before
        // it goes on.
        other.start(QStringLiteral(KEY_HELPER), {keyFile, QStringLiteral("other's"), QStringLiteral("hold")});
        ASSERT_TRUE(other.waitForReadyRead(30000));
        // The helper says "holding" once it has stopped part-way.
        ASSERT_EQ(other.readLine(), QByteArray("holding\n"));
        // While it holds, no key file is visible yet, so readers never see one half-written.
        EXPECT_FALSE(QFileInfo::exists(keyFile));
        if (killed) {
            // Killed while holding, so nothing it started may block the next key.
            other.kill();
            other.waitForFinished();
        }

        // This process makes or finds the key while the other holds or after it died.
        const QString mine = PasswordProtect::protect(QStringLiteral("mine"));
        EXPECT_EQ(PasswordProtect::unprotect(mine), QStringLiteral("mine"));
        if (killed)
            continue;
        // The newline lets the helper go on and finish its seal.
        other.write("\n");
        ASSERT_TRUE(other.waitForFinished(30000));
        EXPECT_EQ(other.exitCode(), 0);
        const QString sealed = QString::fromLatin1(other.readAll().trimmed());
        // The helper's seal opens here, so it used the key this process put in place.
        EXPECT_EQ(PasswordProtect::unprotect(sealed), QStringLiteral("other's")) << sealed.toStdString();
        // This process's own seal still opens, so the key was not replaced after it sealed.
        EXPECT_EQ(PasswordProtect::unprotect(mine), QStringLiteral("mine"));
    }
}
