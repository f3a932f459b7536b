#pragma once
#include <QtGlobal>

// Whether a process of this machine still runs: the one rule for every file
// that names the process that made it (the export folder's marker, the dump
// tool's option files).
namespace LocalProcess {

// The start of process pid in the system's ticks since the boot; 0 where the
// system does not say.
qint64 startTicks(qint64 pid);

// False only where the system says that no process has the number, or that
// the number went to a later process (its start differs from started; 0 for
// a start not known). A process of another user runs as well. Where the
// system does not tell, only this process runs.
bool runs(qint64 pid, qint64 started = 0);

}
