// Finding this process's native windows by class name, and bringing a
// process's window to the front. Window handles are native window ids of
// widgets (QWidget::winId); class names are those GetWndClassName gives.
#pragma once

#include <QString>
#include <QtGlobal>

// Walks the child windows of aParent (the top-level windows when aParent is
// 0), or the windows after aAfter among them when aAfter is given, in
// z-order from the top, and returns the first whose class name contains
// aClassSubStr (any window for an empty text). With aRecursive each child's
// own children are searched before the child itself. 0 when none matches.
// Child windows are the nearest native descendants: widgets without a native
// window of their own are looked through.
quintptr FindChildWindowByClassName(quintptr aParent, const QString& aClassSubStr, bool aRecursive,
                                    quintptr aAfter = 0);

// This process: raises and activates its first visible top-level window.
// Another process: asks the window-query seam, which knows the windows of
// the programs that registered an answer. True when a window came forward.
bool BringProcessWindowToFront(qint64 aProcessId);
