#pragma once
#include "Prompts.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <optional>
#include <vector>
#include <functional>
#include <gtest/gtest.h>

class Database;

// Answers every prompt from queues and records what was shown.
class ScriptedPrompter : public Prompter {
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &caption, const QString &text, Kind kind = Kind::Confirmation) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    int execDialog(QDialog &dialog) override;
    Progress &progress() override { return m_progress; }

    std::deque<bool> yesNoAnswers;   // empty: answers No
    // Called at each question while it is open, before it is answered: another
    // desk's work that the question gives time for.
    std::function<void()> whileAsking;
    // Called at each message or error while it is open: a real box takes the
    // focus from whatever the user was editing.
    std::function<void()> whileShowing;
    std::deque<std::optional<QString>> inputAnswers;   // nullopt: Cancel; empty queue: Cancel
    // Run while an input box is open, one for each box in turn (what another
    // desk does meanwhile). Empty queue: nothing.
    std::deque<std::function<void()>> whileInputOpen;
    // Called for each modal window in turn; returns its result. Empty queue: Rejected.
    std::deque<std::function<int(QDialog &)>> dialogHandlers;

    QStringList messages;              // texts of showMessage
    QStringList errors;                // texts of showError
    QStringList questions;             // "caption|text" of askYesNo
    std::vector<Kind> questionKinds;   // the kind of each question, in order
    QStringList inputs;                // "caption|prompt|proposal" of inputQuery
    QStringList dialogs;               // objectName of each modal window
    // Long work's progress: "text|steps" at its begin, each count it reports, "end".
    QStringList progressLog;

private:
    class Recorder : public Progress {
    public:
        explicit Recorder(QStringList &log) : m_log(log) {}
        void begin(const QString &text, int steps) override { m_log << text + QLatin1Char('|') + QString::number(steps); }
        void advance(int done) override { m_log << QString::number(done); }
        void end() override { m_log << QStringLiteral("end"); }
    private:
        QStringList &m_log;
    };
    Recorder m_progress{progressLog};
};

// Records Qt's warnings while it lives (one at a time).
class QtWarnings {
public:
    QtWarnings();
    ~QtWarnings();
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;
    QStringList texts() const;

private:
    QtMessageHandler m_before;
};

// Each test runs in a fresh temporary current directory with fresh settings and
// the scripted prompter installed.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes a file (UTF-8) in the working directory.
    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

    ScriptedPrompter prompter;
private:
    QTemporaryDir m_dir;
    QString m_oldDir;
};

// A file or folder that may not be written while the object lives: its mode,
// and where the mode binds nothing (root writes whatever it says), a read-only
// bind mount of it. made is false where neither can be had (skip the test).
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString &path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;
    bool made = false;

private:
    QString m_path;
    bool m_folder = false;
    bool m_mounted = false;
};

// The private MariaDB server that ctest starts for the run.
namespace TestMariaDb {
QString server();   // "127.0.0.1:port"
QString adminUser();
QString adminPassword();
// Drops and creates database `name` with the four tables and an account that may use it.
void createDatabase(const QString &name);
// Opens `db` on the MySQL database `name` as the administrator.
void open(Database &db, const QString &name);
}

// Opens `db` on a new SQLite file in the current directory with the four tables.
void openSqlite(Database &db, const QString &file = QStringLiteral("tersolins.db"));
// Writes a User.ini for a normal start on SQLite ("Greek" unless told).
void writeSqliteIni(const QString &language = QStringLiteral("Greek"));

// Runs the body once for each engine; used by TEST_P fixtures.
enum class DbEngine {
    SQLite,
    MySQL
};
std::string engineName(const ::testing::TestParamInfo<DbEngine> &info);

class Tersolins;
class TfrmCleaning;

// The whole program started on a fresh database of the given engine, in a fresh
// working directory: User.ini written for a normal start, the lasting windows
// created in their order and the main window shown. For MySQL each test gets a
// database of its own, named after the test.
class ProgramTest : public TempDirTest, public ::testing::WithParamInterface<DbEngine> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the database and User.ini without starting the program (to seed data first).
    void prepareDatabase(const QString &language = QStringLiteral("Greek"));
    // Starts the program (createWindows + show); prepareDatabase() first if not done.
    void startProgram();
    // A connection of the test's own to the same database, for seeding and checking.
    Database &db();
    // Runs one SQL statement on the test's connection; returns the first column of the first row.
    QVariant scalar(const QString &sql);
    DbEngine engine() const { return GetParam(); }

    Tersolins *program = nullptr;
    TfrmCleaning *win = nullptr;
    QString mysqlDbName;
private:
    Database *m_db = nullptr;
    bool m_prepared = false;
};

#define INSTANTIATE_ENGINES(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(DbEngine::SQLite, DbEngine::MySQL), engineName)

// A widget of a window by its objectName; a missing one fails the test.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Readable failure output for Qt texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
QT_END_NAMESPACE

// The text of a PDF file page by page, as "pdftotext -fixed 6" lays it out in
// columns: each page's non-blank lines with their trailing blanks dropped.
QList<QStringList> pdfPageLines(const QString &file);
// The lines without the left margin that they all share.
QStringList unindented(const QStringList &lines);
