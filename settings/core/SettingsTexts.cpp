/*
 * Gives each text of the settings dialogs, the about box and the program's messages, in Greek when
 * greek is true and in English otherwise. Structured texts fill their struct in member order, so
 * each brace list must follow the header's declaration order. Messages with placeholders fill them
 * through QString::arg. A few texts read the same in both languages: the parameters title, the
 * no-other-database message, and the about box's title and button.
 */
#include "SettingsTexts.h"

namespace SettingsTexts {

ColorsTexts colors(bool greek)
{
    // Both lists keep the same order: the label at index i names the i-th colour setting, so a
    // label added, removed or moved must change in both branches alike.
    if (greek)
        return {QStringLiteral("Χρώματα"),
                {QStringLiteral("Φόντο δωματίων"), QStringLiteral("Χρώμα δωματίων"), QStringLiteral("Φόντο ημερομ"),
                 QStringLiteral("Χρώμα ημερομ"), QStringLiteral("Χρώμα σήμερα"), QStringLiteral("Φόντο άφιξ/αναχ"),
                 QStringLiteral("Χρώμα άφιξης"), QStringLiteral("Χρώμα αναχώ"), QStringLiteral("Φόντο επιλ κελιού"),
                 QStringLiteral("Καθαρ. παλιά"), QStringLiteral("Καθαρ σημερινά"), QStringLiteral("Καθαρ. μελλοντικά")},
                QStringLiteral("Αρχικά"),
                QStringLiteral("OK")};
    // The English branch fills the same four members in turn: the title, the twelve labels, the
    // reset button, then OK.
    return {QStringLiteral("Colors"),
            {QStringLiteral("Backgr Rooms"), QStringLiteral("Color Rooms"), QStringLiteral("Backgr dates"),
             QStringLiteral("Color dates"), QStringLiteral("Color today"), QStringLiteral("Backgr Arr/Dep"),
             QStringLiteral("Color arriv"), QStringLiteral("Color depart"), QStringLiteral("Backgr sel cell"),
             QStringLiteral("Old tersolins"), QStringLiteral("Today tersolins"), QStringLiteral("Future tersolins")},
            QStringLiteral("Reset"),
            QStringLiteral("OK")};
}

// The title comes first, then the folder label, as BackupFolderTexts declares them.
BackupFolderTexts backupFolder(bool greek)
{
    if (greek)
        return {QStringLiteral("Αντίγραφα ασφαλείας"), QStringLiteral("Φάκελος αντιγράφων ασφαλείας")};
    return {QStringLiteral("Backup"), QStringLiteral("Backup folder")};
}

// The order is title, printer, PDF printer; nothing checks it, so swapping two strings here swaps
// the labels in the dialog.
PrinterTexts printers(bool greek)
{
    if (greek)
        return {QStringLiteral("Εκτυπωτές"), QStringLiteral("Εκτυπωτής"), QStringLiteral("Εκτυπωτής PDF")};
    return {QStringLiteral("Printers"), QStringLiteral("Printer"), QStringLiteral("Printer PDF")};
}

// The settings file's name serves as the editor's title in both languages, so this takes no
// language flag.
QString parametersTitle()
{
    return QStringLiteral("User.ini");
}

QString parametersCaption(bool greek)
{
    return greek ? QStringLiteral("*** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ *** ΠΡΟΣΟΧΗ ***")
                 : QStringLiteral("*** WARNING *** WARNING *** WARNING ***");
}

// The '\n' splits the question into two lines: the risk, then the question.
QString parametersQuestion(bool greek)
{
    return greek ? QStringLiteral("Με τυχόν λάθος τιμές μπορεί το πρόγραμμα να μην ξεκινάει\nΝα προχωρήσω;")
                 : QStringLiteral("With wrong values programm may crash\nContinue?");
}

QString parametersFileError(bool greek)
{
    return greek ? QStringLiteral("Υπάρχει πρόβλημα στο αρχείο παραμέτρων!") : QStringLiteral("Parameters file error!");
}

QString parametersChangedMeanwhile(bool greek)
{
    return greek ? QStringLiteral("Άλλο πρόγραμμα άλλαξε στο μεταξύ το αρχείο παραμέτρων. Δεν γράφτηκε τίποτα· "
                                  "το αρχείο φαίνεται όπως είναι τώρα.")
                 : QStringLiteral("Another program changed the parameters file meanwhile. Nothing was written; "
                                  "the file is shown as it is now.");
}

// The reason fills %1 inside the parentheses; arg is applied in each branch separately, since each
// literal is its own QString.
QString parametersNotWritten(bool greek, const QString &reason)
{
    return greek ? QStringLiteral("Υπάρχει πρόβλημα στο αρχείο παραμέτρων! ( %1 )\nΔεν γράφτηκε τίποτα· το κείμενο μένει "
                                  "όπως το γράψατε: πατήστε OK για να δοκιμάσετε ξανά ή κλείστε το παράθυρο για να μείνει "
                                  "το αρχείο όπως ήταν.")
                       .arg(reason)
                 : QStringLiteral("Parameters file error! ( %1 )\nNothing was written; the text stays as you typed it: "
                                  "press OK to try again, or close the window to leave the file as it was.")
                       .arg(reason);
}

// The key is quoted in the text; for the key Printer the English reads: The value of "Printer"
// holds a line break and was not saved.
QString lineBreakRefused(bool greek, const QString &key)
{
    return greek ? QStringLiteral("Η τιμή του \"%1\" περιέχει αλλαγή γραμμής και δεν αποθηκεύτηκε. Γράψτε την σε μία γραμμή.").arg(key)
                 : QStringLiteral("The value of \"%1\" holds a line break and was not saved. Enter it on one line.").arg(key);
}

// arg(file, reason) fills %1 and %2 in one pass, so a "%2" inside a file name stays as written
// rather than taking the reason.
QString settingsNotWritten(bool greek, const QString &file, const QString &reason)
{
    return (greek ? QStringLiteral("Δεν είναι δυνατή η εγγραφή του αρχείου ρυθμίσεων \"%1\": %2")
                  : QStringLiteral("Cannot write the settings file \"%1\": %2"))
        .arg(file, reason);
}

// This and the next two return lower-case fragments, meant to follow the colon in
// settingsNotWritten as its reason.
QString settingsBeingWritten(bool greek)
{
    return greek ? QStringLiteral("άλλο πρόγραμμα το γράφει αυτή τη στιγμή") : QStringLiteral("another program is writing it");
}

// permission selects the text that names the file's folder; otherwise the shorter text, which
// names no place.
QString settingsLockNotMade(bool greek, bool permission)
{
    if (permission)
        return greek ? QStringLiteral("το αρχείο κλειδώματός του δεν μπορεί να δημιουργηθεί στον φάκελό του")
                     : QStringLiteral("its lock file cannot be made in its folder");
    return greek ? QStringLiteral("το αρχείο κλειδώματός του δεν μπορεί να δημιουργηθεί")
                 : QStringLiteral("its lock file cannot be made");
}

QString settingsUnreadable(bool greek)
{
    return greek ? QStringLiteral("δεν μπορεί να διαβαστεί") : QStringLiteral("it cannot be read");
}

// These are also lower-case fragments: the reasons that TextFile::replace hands back as its error.
QString fileMayNotBeWritten(bool greek)
{
    return greek ? QStringLiteral("το αρχείο δεν επιτρέπεται να γραφτεί") : QStringLiteral("the file may not be written");
}

QString fileNotWrittenWhole(bool greek)
{
    return greek ? QStringLiteral("το αρχείο δεν γράφτηκε ολόκληρο") : QStringLiteral("the file could not be written whole");
}

// The key fills %1 and the unread text fills %2 in quotes; a value 12abc shows as ("12abc").
QString badColour(bool greek, const QString &key, const QString &value)
{
    return greek ? QStringLiteral("Το χρώμα %1 στο User.ini δεν είναι ακέραιος αριθμός (\"%2\"): χρησιμοποιείται το αρχικό χρώμα.").arg(key, value)
                 : QStringLiteral("The colour %1 in User.ini is not a whole number (\"%2\"): the default colour is used.").arg(key, value);
}

// The text is fixed: it names neither the desk nor the rows.
QString lockedByAnotherDesk(bool greek)
{
    return greek ? QStringLiteral("Άλλη θέση εργασίας αλλάζει αυτή τη στιγμή αυτές τις εγγραφές· δεν γράφτηκε τίποτα. "
                                  "Δοκιμάστε ξανά σε λίγο.")
                 : QStringLiteral("Another desk is changing these rows; nothing was written. Try again in a moment.");
}

// The missing items are joined with a comma and a space: {"rooms.room_pax", "departures"} shows as
// "rooms.room_pax, departures".
QString notProgramDatabaseFile(bool greek, const QString &file, const QStringList &missing)
{
    const QString list = missing.join(QStringLiteral(", "));
    return greek ? QStringLiteral("Το αρχείο \"%1\" δεν είναι βάση δεδομένων του προγράμματος (λείπουν: %2). "
                                  "Δεν ανοίχτηκε και έμεινε όπως ήταν.")
                       .arg(file, list)
                 : QStringLiteral("The file \"%1\" is not the program's database (missing: %2). It was not opened and is "
                                  "left as it was.")
                       .arg(file, list);
}

// The text tells the user that the board will be read again; nothing here brings that about.
QString writeOutcomeUnknown(bool greek)
{
    return greek ? QStringLiteral("Η σύνδεση με τη βάση δεδομένων χάθηκε την ώρα που γραφόταν μια αλλαγή: δεν είναι "
                                  "γνωστό αν αποθηκεύτηκε. Ο πίνακας διαβάζεται ξανά από τη βάση μόλις επανέλθει η "
                                  "σύνδεση.")
                 : QStringLiteral("The connection to the database was lost while a change was being written: it is "
                                  "not known whether it was stored. The board is read again from the database as "
                                  "soon as the connection is back.");
}

// Unlike writeOutcomeUnknown, this one states that nothing was written.
QString changeLostWithConnection(bool greek)
{
    return greek ? QStringLiteral("Η σύνδεση με τη βάση δεδομένων χάθηκε· η αλλαγή δεν γράφτηκε.")
                 : QStringLiteral("The connection to the database was lost; the change was not written.");
}

// The path fills the one placeholder, and the message points the user back to User.ini to enter
// the password again.
QString keyFileMissing(bool greek, const QString &path)
{
    return greek ? QStringLiteral("Ο κωδικός της βάσης δεδομένων δεν μπορεί να ανοιχτεί: λείπει το αρχείο κλειδιού \"%1\". "
                                  "Γράψτε τον κωδικό ξανά στο User.ini.")
                       .arg(path)
                 : QStringLiteral("The database password cannot be opened: the key file \"%1\" is missing. "
                                  "Enter the password again in User.ini.")
                       .arg(path);
}

// This and the next two take the path for %1 and the system's reason for %2, in one arg call.
QString keyFileNotMade(bool greek, const QString &path, const QString &reason)
{
    return greek ? QStringLiteral("Δεν μπορεί να δημιουργηθεί το αρχείο κλειδιού \"%1\": %2").arg(path, reason)
                 : QStringLiteral("Cannot create the key file \"%1\": %2").arg(path, reason);
}

QString keyFileNotWritten(bool greek, const QString &path, const QString &reason)
{
    return greek ? QStringLiteral("Δεν μπορεί να γραφτεί το αρχείο κλειδιού \"%1\": %2").arg(path, reason)
                 : QStringLiteral("Cannot write the key file \"%1\": %2").arg(path, reason);
}

QString keyFileUnreadable(bool greek, const QString &path, const QString &reason)
{
    return greek ? QStringLiteral("Δεν μπορεί να διαβαστεί το αρχείο κλειδιού \"%1\": %2").arg(path, reason)
                 : QStringLiteral("Cannot read the key file \"%1\": %2").arg(path, reason);
}

// Only the path is substituted; both remedies are offered in the one message.
QString keyFileDamaged(bool greek, const QString &path)
{
    return greek ? QStringLiteral("Το αρχείο κλειδιού \"%1\" είναι κατεστραμμένο. Βάλτε πίσω ένα αντίγραφό του, ή "
                                  "διαγράψτε το και δοκιμάστε ξανά: ένας κωδικός κρυπτογραφημένος με αυτό γράφεται "
                                  "τότε ξανά στο User.ini.")
                       .arg(path)
                 : QStringLiteral("The key file \"%1\" is damaged. Put back a copy of it, or remove it and try again: "
                                  "a password sealed with it is then entered again in User.ini.")
                       .arg(path);
}

// There is no path or reason to fill: the failure is of the library, not of a file.
QString encryptionNotStarted(bool greek)
{
    return greek ? QStringLiteral("Η βιβλιοθήκη κρυπτογράφησης δεν μπόρεσε να ξεκινήσει")
                 : QStringLiteral("The encryption library could not be started");
}

// The text names the settings key and its section literally, so renaming them in the settings file
// means changing this text too.
QString noDatabaseFileName(bool greek)
{
    return greek ? QStringLiteral("Δεν έχει οριστεί όνομα αρχείου βάσης δεδομένων (Database στην ενότητα [SQLite] του "
                                  "User.ini)")
                 : QStringLiteral("No database file name is set (Database in the section [SQLite] of User.ini)");
}

// These are short, argument-free texts for the outcome of the first start's set-up.
QString databaseCreated(bool greek)
{
    return greek ? QStringLiteral("Το αρχείο δημιουργήθηκε επιτυχώς!") : QStringLiteral("File was created!");
}

QString databaseNotCreated(bool greek)
{
    return greek ? QStringLiteral("Το αρχείο ΔΕΝ δημιουργήθηκε!") : QStringLiteral("File was NOT created!");
}

QString noOtherDatabase()
{
    // Greek in both languages, as the program has always shown it.
    return QStringLiteral("Δέν υπάρχει άλλο αρχείο!");
}

// The engine name is appended after the database label, and the version text is fixed at 2.0 in
// both languages.
AboutTexts about(bool greek, const QString &engine)
{
    // The title and the button are Greek in both languages; the button is
    // written with the Greek capitals omicron and kappa.
    const QString title = QStringLiteral("Σχετικά");
    const QString ok = QStringLiteral("\u039F\u039A");
    if (greek)
        return {title, QStringLiteral("Βάση δεδομένων : ") + engine, QStringLiteral("Έκδοση : 2.0"), ok};
    return {title, QStringLiteral("Database : ") + engine, QStringLiteral("Version : 2.0"), ok};
}

}
