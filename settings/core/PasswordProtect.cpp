#include "PasswordProtect.h"

namespace PasswordProtect {
QString protect(const QString &clear) { return clear; }
QString unprotect(const QString &stored) { return stored; }
QString keyFilePath() { return QString(); }
void setKeyFilePath(const QString &) {}
}
