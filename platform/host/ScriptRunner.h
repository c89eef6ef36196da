// The host's scripted mode (qn-wordhost --script FILE|-): one command per
// line onto a HostDriver, as a user at the keyboard would give them; the
// transcript ("> command", then "ok" or "error: ...", and the text of every
// message box, alert and toast shown meanwhile) goes to out. Lines are read
// one at a time, so a script on standard input can wait for the host's
// answers. The exit code is 0 only when every command succeeded and every
// expect held; a require whose predicate does not hold ends the script there
// with its note, successfully.
//
// Commands: regsvr [/u] [/user] LIB, start, new, open PATH, shell-open PATH,
// activate NAME, type TEXT..., select START END, style NAME, bold, save,
// save-as PATH, close [NAME], click CONTROL, choose BUTTON ITEM...,
// press KEYS, pane-close KIND, pane-restore KIND, select-item VIEW TEXT...
// (one text per tree level), answer KIND VALUE (KIND:
// save-file, open-file, confirm, input, button [OBJECTNAME] TEXT),
// advance MS, wait PREDICATE [MS], expect PREDICATE, require PREDICATE NOTE,
// screenshot FILE, snapshot OBJECTNAME FILE (the next window of that name,
// a dialog or a popup menu, pictured once painted, then closed as Esc
// closes it), print-layout, print-trace, quit. Predicates: doc-open NAME,
// pane-visible KIND, control-exists CONTROL, control-enabled CONTROL,
// control-drawn CONTROL (shown in the active window),
// command-offered CONTROL (the add-in handles its click), shortcut-offered
// KEYS (an add-in binds them: its shortcuts, or a shown pane's actions),
// shown PATH (a widget by its objectName path is on the screen: a project's
// outline "frmPrjMgr/treePrj" once the project opened).
//
// A CONTROL is an add-in's ribbon or menu control (id or caption path), or
// a widget's objectName path in the active window's panes or in a dialog
// that shows ("frmPrjMgr/btnMenu"); what a click drops down is listed
// ("menu: ...") and closed, choose picks an item from it. A path that
// names nothing answers "no such control: PATH", a widget not shown "not
// shown: PATH", a disabled one "not enabled: PATH".
#pragma once

#include "HostOptions.h"

#include <istream>

class QTextStream;

namespace host {

int RunScript(std::istream& in, QTextStream& out, const HostOptions& options);

// The program's scripted mode: the script named by options.script ("-":
// standard input), the transcript on standard output.
int RunScriptedHost(const HostOptions& options);

}  // namespace host
