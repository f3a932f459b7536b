#include "IniFile.h"
#include "AppError.h"

IniFile::IniFile(const QString &fileName) : m_path(resolve(fileName)) { load(); }
QString IniFile::resolve(const QString &fileName) { return fileName; }
bool IniFile::hasKey(const QString &, const QString &) const { return false; }
QString IniFile::readString(const QString &, const QString &, const QString &def) const { return def; }
void IniFile::writeString(const QString &, const QString &, const QString &) {}
int IniFile::findSection(const QString &) const { return -1; }
int IniFile::findKey(int, const QString &) const { return -1; }
void IniFile::load() {}
void IniFile::save() const {}
