/*
 * Implements the shared test helpers: a recorder of Qt warnings, a prompter that answers from
 * queues and logs what it was asked, the fixture that runs each test in a temporary working
 * folder, lookups of the MariaDB server from files in its folder, and the whole-program fixture.
 * That fixture prepares its database lazily. prepareDatabase opens the test's own connection and
 * writes a User.ini that points the program at the same database, and startProgram() and db() call
 * it first when a test has not. The last helpers turn a PDF into trimmed lines page by page and
 * strip a shared left margin.
 */
#include "TestSupport.h"
#include "Database.h"
#include "Globals.h"
#include "DateValue.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {
// This list lives at file scope, so every QtWarnings shares it; that is why only one may live at a
// time, and why the constructor clears it.
QStringList recordedWarnings;
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only warnings are kept. Other message types are dropped while the handler is installed,
    // because they are not passed on to the previous handler.
    if (type == QtWarningMsg)
        recordedWarnings << text;
}
}

QtWarnings::QtWarnings()
{
    recordedWarnings.clear();
    // The handler that was installed before is kept so that the destructor can put it back.
    m_before = qInstallMessageHandler(recordWarning);
}

QtWarnings::~QtWarnings() { qInstallMessageHandler(m_before); }

QStringList QtWarnings::texts() const { return recordedWarnings; }

void ScriptedPrompter::showMessage(const QString &text)
{
    messages << text;
    // The text is recorded before the callback runs, so the callback already finds it in messages.
    if (whileShowing)
        whileShowing();
}

void ScriptedPrompter::showError(const QString &text)
{
    errors << text;
    if (whileShowing)
        whileShowing();
}

bool ScriptedPrompter::askYesNo(const QString &caption, const QString &text, Kind kind)
{
    questions << caption + QLatin1Char('|') + text;
    questionKinds.push_back(kind);
    // whileAsking runs before an answer is taken. An empty queue answers No, so a question that a
    // test did not expect stops nothing.
    if (whileAsking)
        whileAsking();
    if (yesNoAnswers.empty())
        return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

bool ScriptedPrompter::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    // This records the proposal as the caller passed it, before an answer overwrites value.
    inputs << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value;
    // Each input box takes at most one entry, and it runs while the box counts as open, before the
    // answer is read.
    if (!whileInputOpen.empty()) {
        const std::function<void()> meanwhile = whileInputOpen.front();
        whileInputOpen.pop_front();
        meanwhile();
    }
    if (inputAnswers.empty())
        return false;
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    // A nullopt answer is a Cancel: value keeps the proposal and the call returns false.
    if (!answer)
        return false;
    value = *answer;
    return true;
}

int ScriptedPrompter::execDialog(QDialog &dialog)
{
    dialogs << dialog.objectName();
    // Without a handler the dialog is never shown, so a modal window cannot block the test; it
    // reads as Rejected.
    if (dialogHandlers.empty())
        return QDialog::Rejected;
    auto handler = dialogHandlers.front();
    dialogHandlers.pop_front();
    return handler(dialog);
}

void TempDirTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    // Relative files such as User.ini and tersolins.db now land in the test's own temporary
    // folder.
    QDir::setCurrent(m_dir.path());
    Globals::ResetAll();
    // Today is set to the same value here and in TearDown, so a date that one test pins does not
    // reach the next.
    DateValue::setToday(0);
    Prompts::install(&prompter);
}

void TempDirTest::TearDown()
{
    // The prompter is uninstalled before the fixture, and the prompter member with it, is
    // destroyed.
    Prompts::install(nullptr);
    DateValue::setToday(0);
    QDir::setCurrent(m_oldDir);
}

void TempDirTest::writeFile(const QString &name, const QByteArray &content) const
{
    QFile f(m_dir.filePath(name));
    // ASSERT_TRUE in a void function returns at once, so nothing is written when the open fails.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray TempDirTest::readFile(const QString &name) const
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

namespace {

QString mariaDir()
{
    // PrivateMariaDb::use() sets this variable; while it is set, every lookup below reaches that
    // server instead of the built-in folder.
    QString dir = qEnvironmentVariable("TERSOLINS_MARIADB_DIR");
    return dir.isEmpty() ? QStringLiteral(TERSOLINS_MARIADB_DIR) : dir;
}

QStringList adminLines()
{
    QFile f(mariaDir() + QStringLiteral("/admin"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

}

namespace TestMariaDb {

QString server()
{
    QFile f(mariaDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("127.0.0.1:") + QString::fromUtf8(f.readAll()).trimmed();
}

QString adminUser()
{
    const QStringList l = adminLines();
    return l.value(0);
}
QString adminPassword()
{
    const QStringList l = adminLines();
    return l.value(1);
}

void createDatabase(const QString &name)
{
    Database admin(QStringLiteral("test-admin"));
    admin.open(QStringLiteral("MySQL"), server(), adminUser(), adminPassword(), QString());
    // Dropping and then creating the database gives a rerun an empty schema. USE makes the schema
    // script's tables land in it.
    admin.executeRaw(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    admin.executeRaw(QStringLiteral("CREATE DATABASE ") + name);
    admin.executeRaw(QStringLiteral("USE ") + name);
    QFile schema(QStringLiteral(TERSOLINS_SOURCE_DIR "/sql/tersolins.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema script missing");
    admin.runScript(QString::fromUtf8(schema.readAll()));
}

void open(Database &db, const QString &name)
{
    db.open(QStringLiteral("MySQL"), server(), adminUser(), adminPassword(), name);
}

}

void openSqlite(Database &db, const QString &file)
{
    db.open(QStringLiteral("SQLite"), QString(), QString(), QString(), file);
}

void writeSqliteIni(const QString &language)
{
    QFile f(QStringLiteral("User.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "[Language]\r\nLanguage=" << language << "\r\n[Database]\r\nEngine=SQLite\r\n"
        << "[SQLite]\r\nServer=\r\nUsername=\r\nPassword=\r\nDatabase=tersolins.db\r\n";
}

std::string engineName(const ::testing::TestParamInfo<DbEngine> &info)
{
    return info.param == DbEngine::SQLite ? "SQLite" : "MySQL";
}

#include "Tersolins.h"
#include "Varduna.h"

#include <QCoreApplication>
#include <QRegularExpression>

void ProgramTest::SetUp()
{
    TempDirTest::SetUp();
}

void ProgramTest::TearDown()
{
    // The main window is closed while the program still exists. The program is then deleted before
    // the fixture's connection, and all of this happens before TempDirTest restores the working
    // folder.
    if (win && win->isVisible())
        win->close();
    delete program;
    program = nullptr;
    win = nullptr;
    delete m_db;
    m_db = nullptr;
    TempDirTest::TearDown();
}

void ProgramTest::prepareDatabase(const QString &language)
{
    m_prepared = true;
    // A copy of the schema script is placed in the working folder beside User.ini.
    QFile::copy(QStringLiteral(TERSOLINS_SOURCE_DIR "/sql/tersolins.sql"), QStringLiteral("tersolins.sql"));
    m_db = new Database(QStringLiteral("test-fixture"));
    if (engine() == DbEngine::SQLite) {
        writeSqliteIni(language);
        openSqlite(*m_db);
        return;
    }
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name is built from gtest's suite and test names. For example, "Engines/Actions" and
    // "AFailedWriteLeavesTheCellAsItWas/MySQL" become
    // "t_Engines_Actions_AFailedWriteLeavesTheCellAsItWas_MySQL"; the slash is replaced, the name
    // is cut to 60 characters and it is lowercased.
    QString name = QStringLiteral("t_") + QString::fromUtf8(info->test_suite_name()) + QLatin1Char('_') + QString::fromUtf8(info->name());
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    mysqlDbName = name.left(60).toLower();
    TestMariaDb::createDatabase(mysqlDbName);
    TestMariaDb::open(*m_db, mysqlDbName);
    QFile f(QStringLiteral("User.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&f);
        // The same CRLF layout as writeSqliteIni is used, with the server, credentials and
        // database that the fixture's own connection uses.
        out << "[Language]\r\nLanguage=" << language << "\r\n[Database]\r\nEngine=MySQL\r\n"
            << "[MySQL]\r\nServer=" << TestMariaDb::server() << "\r\nUsername=" << TestMariaDb::adminUser()
            << "\r\nPassword=" << TestMariaDb::adminPassword() << "\r\nDatabase=" << mysqlDbName << "\r\n";
    }
}

void ProgramTest::startProgram()
{
    // A test that seeds nothing gets the default Greek database here.
    if (!m_prepared)
        prepareDatabase();
    program = new Tersolins;
    ASSERT_TRUE(program->createWindows());
    win = program->mainWindow();
    win->show();
    // processEvents lets the events queued by show() run before the test acts on the window.
    QCoreApplication::processEvents();
}

Database &ProgramTest::db()
{
    if (!m_prepared)
        prepareDatabase();
    return *m_db;
}

QVariant ProgramTest::scalar(const QString &sql)
{
    QSqlQuery q = db().exec(sql);
    // When there is no row, the result is an invalid QVariant, which toInt() reads as 0.
    return q.next() ? q.value(0) : QVariant();
}

#include <QProcess>

QList<QStringList> pdfPageLines(const QString &file)
{
    QProcess p;
    // "-fixed 6" lays the text out in columns, and "-" sends it to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-fixed"), QStringLiteral("6"), file, QStringLiteral("-")});
    // A time-out or a nonzero exit gives an empty list, the same result as a PDF with no text.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QStringList> pages;
    // Pages are split at form feeds. The empty piece after the last form feed has no lines, so the
    // check below drops it.
    for (const QString &page : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (QString line : page.split(QLatin1Char('\n'))) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            if (!line.isEmpty())
                lines << line;
        }
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

QStringList unindented(const QStringList &lines)
{
    // Here -1 means that no line has been measured yet. For example, "  ab" and "    c" give a
    // margin of 2, and the output is "ab" and "  c". An empty line counts 0 blanks and so keeps
    // every margin.
    qsizetype common = -1;
    for (const QString &line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line[blanks] == QLatin1Char(' '))
            ++blanks;
        if (common < 0 || blanks < common)
            common = blanks;
    }
    QStringList out;
    for (const QString &line : lines)
        out << line.mid(qMax<qsizetype>(common, 0));
    return out;
}

ReadOnlyPath::ReadOnlyPath(const QString &path) : m_path(path), m_folder(QFileInfo(path).isDir())
{
    // The mode is set first. When the path is still writable after that, as it is for root, a bind
    // mount is tried.
    QFile::setPermissions(path, m_folder ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner);
    if (QFileInfo(path).isWritable()) {
        // The path is bind-mounted onto itself and then remounted read-only. m_mounted is set
        // between the two steps, so the destructor unmounts even when the remount fails.
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}) != 0)
            return;
        m_mounted = true;
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path}) != 0)
            return;
    }
    // made reports the outcome actually checked, whichever way it was reached.
    made = !QFileInfo(path).isWritable();
}

ReadOnlyPath::~ReadOnlyPath()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_path});
    // The mode is set back to owner read and write (plus execute for a folder), whatever it was
    // before.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | (m_folder ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
}
