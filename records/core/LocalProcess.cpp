#include "LocalProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace LocalProcess {

qint64 startTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command's name, in brackets, may hold blanks and brackets itself.
    const int end = line.lastIndexOf(')');
    if (end < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    const int StartField = 22 - 3;   // the fields after the name begin with the third
    return fields.size() > StartField ? fields[StartField].toLongLong() : 0;
}

bool runs(qint64 pid, qint64 started)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const qint64 now = startTicks(pid);
    return started == 0 || now == 0 || now == started;
#else
    // The system does not tell: only this process is known to run.
    return pid == QCoreApplication::applicationPid() && started == 0;
#endif
}

}
