#include "firsttime.h"

TdlgFirstTime::TdlgFirstTime(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgFirstTime"));
}
