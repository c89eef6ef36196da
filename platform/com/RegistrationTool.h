// Whether the process is the registration tool: a library loaded only to be
// (un)registered skips everything a running host needs.
#pragma once

#include <QByteArray>

namespace com {

// True when the program name (the first NUL-terminated field of the command
// line) contains "regsvr32" in any letter case.
bool IsRegistrationToolCommandLine(const QByteArray& cmdline);
// The same for this process, read from /proc/self/cmdline.
bool RunningUnderRegistrationTool();

}  // namespace com
