/*
 * Runs the two-stage MySQL set-up. The caller fills FEnglish and the F fields before showing the
 * dialog, and showing copies them into the edits. Connect opens the administrator's connection and
 * proposes a new account and password. Create checks every name, asks for confirmation, has
 * MySqlSetup build the account and database from the schema script, and closes with FCreated set.
 * The caller reads the F fields and FCreated afterwards.
 */
#include "SetupMySQL.h"
#include "MySqlSetup.h"
#include "Prompts.h"
#include "TextUtil.h"
#include "ui_SetupMySQL.h"

#include <QShowEvent>

namespace {

// The dialog's texts, one set per language; texts picks the set by FEnglish.
struct SetupTexts {
    const char *title;
    const char *server;
    const char *username;
    const char *password;
    const char *connect;
    const char *create;
    const char *askCaption;
    const char *askText;
    const char *emptyNames;
    const char *adminAccount;
};

// The database label is Greek in both languages.
const SetupTexts GreekTexts{
    "Δημιουργία βάσης δεδομένων",
    "Διακομιστής",
    "Όνομα Χρήστη ( Μόνο αγγλικούς χαρακτήρες ) ",
    "Κωδικός ( Μόνο αγγλικούς χαρακτήρες και αριθμούς ) ",
    "Σύνδεση",
    "Δημιουργία",
    "ΚΙΝΔΥΝΟΣ!!!",
    "Αν υπάρχει ίδη βάση δεδομένων θα διαγραφτεί. Να προχωρήσω;",
    "Το όνομα χρήστη, ο κωδικός και το όνομα αρχείου δεν μπορεί να είναι κενά.",
    "Ο νέος χρήστης δεν μπορεί να έχει το όνομα του διαχειριστή.",
};
const SetupTexts EnglishTexts{
    "Create database",
    "Server",
    "Username",
    "Password",
    "Connect",
    "Create",
    "WARNING!!!",
    "Database exist. Continue?",
    "The username, the password and the database name may not be empty.",
    "The new user may not have the administrator's name.",
};

const SetupTexts &texts(bool english)
{
    return english ? EnglishTexts : GreekTexts;
}

// The texts are stored as UTF-8 bytes, so each is decoded before it reaches a widget.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString trimmedText(const QLineEdit *edit)
{
    return TextUtil::trimBlanksAndControls(edit->text());
}

const char *const SchemaScript = "tersolins.sql";
const char *const ProposedAccount = "tersolins";

// Each dialog takes the next number, so no two dialogs give UniBravenna the same name.
int connectionCounter = 0;

}

TdlgSetupMySQL::TdlgSetupMySQL(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TdlgSetupMySQL>()),
      UniBravenna(QStringLiteral("UniBravenna-%1").arg(++connectionCounter))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgSetupMySQL"));
    ui->lbDatabase->hide();
    ui->edDatabase->hide();
    // Both handlers run guarded: a thrown error skips the rest of the handler, so the dialog stays
    // open at the stage it reached.
    connect(ui->btConnect, &QPushButton::clicked, this, [this] { Prompts::runGuarded([this] { btConnectClick(); }); });
    connect(ui->btCreate, &QPushButton::clicked, this, [this] { Prompts::runGuarded([this] { btCreateClick(); }); });
}

TdlgSetupMySQL::~TdlgSetupMySQL() = default;

void TdlgSetupMySQL::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Non-spontaneous show events come from the program itself; a window that the window system
    // shows again is not refilled, so values already typed survive.
    if (!event->spontaneous())
        Prompts::runGuarded([this] { FormShow(); });
}

void TdlgSetupMySQL::setTitle()
{
    setWindowTitle(text(texts(FEnglish).title));
}

void TdlgSetupMySQL::FormShow()
{
    FCreated = false;
    const SetupTexts &t = texts(FEnglish);
    setTitle();
    ui->lbServer->setText(text(t.server));
    ui->lbUsername->setText(text(t.username));
    ui->lbPassword->setText(text(t.password));
    ui->btConnect->setText(text(t.connect));
    ui->btCreate->setText(text(t.create));
    ui->edServer->setText(FServer);
    ui->edUsername->setText(FUserName);
    ui->edPassword->setText(FPassword);
    ui->edDatabase->setText(FDatabaseName);
}

void TdlgSetupMySQL::btConnectClick()
{
    FServer = trimmedText(ui->edServer);
    FUserName = trimmedText(ui->edUsername);
    FPassword = trimmedText(ui->edPassword);
    // The server field is locked once connected: check it while it can be corrected.
    if (!ValidateServer(FServer))
        return;
    // If open throws, nothing below runs: no administrator name is kept and the dialog stays in
    // the connect stage.
    UniBravenna.open(QStringLiteral("MySQL"), FServer, FUserName, FPassword, QString());
    // Kept so that Create can compare the new account with the account it is connected as.
    m_adminName = FUserName;

    setTitle();
    ui->btConnect->setEnabled(false);
    ui->btCreate->setEnabled(true);
    ui->lbDatabase->show();
    ui->edDatabase->show();
    ui->edUsername->setText(QLatin1String(ProposedAccount));
    ui->edPassword->setText(MySqlSetup::proposedPassword());
    ui->edUsername->setFocus();
    // The server is locked because the connection is made on it; Create becomes the default button
    // for Enter.
    ui->edServer->setEnabled(false);
    ui->btConnect->setDefault(false);
    ui->btCreate->setDefault(true);
}

void TdlgSetupMySQL::btCreateClick()
{
    // Every edit is read; only the first refused value is reported.
    FServer = trimmedText(ui->edServer);
    // The && stops checking at the first refusal: with a bad user name, the password and database
    // name are still read but neither checked nor reported.
    bool valid = ValidateServer(FServer);
    FUserName = trimmedText(ui->edUsername);
    valid = valid && ValidateName(FUserName, false);
    FPassword = trimmedText(ui->edPassword);
    valid = valid && ValidateName(FPassword, true);
    FDatabaseName = trimmedText(ui->edDatabase);
    valid = valid && ValidateName(FDatabaseName, false);
    // Reset before any refusal, so a refused or failing Create leaves FCreated false.
    FCreated = false;
    if (!valid)
        return;

    const SetupTexts &t = texts(FEnglish);
    // An empty account would be MySQL's anonymous account, and an empty password
    // an open door on the network.
    if (FUserName.isEmpty() || FPassword.isEmpty() || FDatabaseName.isEmpty()) {
        Prompts::get().showMessage(text(t.emptyNames));
        return;
    }
    // The set-up replaces the account: never the administrator's own.
    if (FUserName == m_adminName && !MySqlSetup::isServerDatabase(FDatabaseName)) {
        Prompts::get().showMessage(text(t.adminAccount));
        return;
    }
    // Nor a database of the server or of another application, another
    // administrator's or another application's account (on any host), names
    // the server does not take, or a set-up that the administrator may not finish.
    const QString refusal = MySqlSetup::refusal(UniBravenna, FUserName, FDatabaseName, FEnglish);
    if (!refusal.isEmpty()) {
        Prompts::get().showMessage(refusal);
        return;
    }
    if (!Prompts::get().askYesNo(text(t.askCaption), text(t.askText)))
        return;

    MySqlSetup::create(UniBravenna, FUserName, FPassword, FDatabaseName, QLatin1String(SchemaScript), FEnglish);
    // Reached only once create has returned; if it throws, FCreated stays false and the dialog
    // stays open.
    FCreated = true;
    accept();
}

// AllowDigits is true only for the password; a refused value is reported through showInvalid
// before false is returned.
bool TdlgSetupMySQL::ValidateName(const QString &name, bool AllowDigits)
{
    if (MySqlSetup::isValidName(name, AllowDigits))
        return true;
    showInvalid(name);
    return false;
}

bool TdlgSetupMySQL::ValidateServer(const QString &server)
{
    if (MySqlSetup::isValidServer(server))
        return true;
    showInvalid(server);
    return false;
}

void TdlgSetupMySQL::showInvalid(const QString &name)
{
    Prompts::get().showMessage(MySqlSetup::invalidNameMessage(name, FEnglish));
}
