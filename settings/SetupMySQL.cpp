#include "SetupMySQL.h"

TdlgSetupMySQL::TdlgSetupMySQL(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgSetupMySQL"));
}
