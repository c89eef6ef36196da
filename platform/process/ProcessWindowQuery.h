// Which processes show windows, and asking a process's windows to close.
// Nothing on this platform answers that for other programs; the Word
// stand-in host installs an answer for its own instances. Until somebody
// does, every process is one the query cannot see (kUnknownWindowCount).
#pragma once

#include <QtGlobal>

#include <memory>

namespace qn {

// VisibleWindowCount of a process the query cannot see: such a process is
// never taken for one without windows (a working program would be ended).
inline constexpr int kUnknownWindowCount = -1;

class IProcessWindowQuery {
public:
  virtual ~IProcessWindowQuery() = default;
  // Visible top-level windows of the process, over all its threads;
  // kUnknownWindowCount when the query cannot see the process.
  virtual int VisibleWindowCount(qint64 aPid) = 0;
  // Asks every top-level window of the process to close; returns how many
  // were asked.
  virtual int PostCloseToTopLevelWindows(qint64 aPid) = 0;
  // Brings the process's first top-level window to the foreground; false
  // when the process shows none (or nobody can tell).
  virtual bool BringFirstTopLevelWindowToFront(qint64 aPid) {
    Q_UNUSED(aPid);
    return false;
  }
};

// The query in force (never null).
std::shared_ptr<IProcessWindowQuery> ProcessWindowQuery();
// Installs a query (nullptr: the windowless default); returns the previous.
std::shared_ptr<IProcessWindowQuery> SetProcessWindowQuery(std::shared_ptr<IProcessWindowQuery> aQuery);

}  // namespace qn
