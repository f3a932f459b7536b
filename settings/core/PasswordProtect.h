#pragma once
#include <QString>

// The database password as the settings file holds it: sealed with a key that
// only the current user can read (a 0600 key file on Linux, DPAPI on Windows).
namespace PasswordProtect {

// The protected form, as text for the settings file; an empty password gives "".
QString protect(const QString &clear);
// The password from its protected form; a value that cannot be unprotected
// (an older file, a password typed into the file) is returned unchanged.
// A sealed value whose key file is missing throws SettingsError naming the file.
QString unprotect(const QString &stored);

// Where the per-user key lives.
QString keyFilePath();
// For tests: puts the key elsewhere.
void setKeyFilePath(const QString &path);

}
