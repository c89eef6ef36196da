// Where a long operation tells the user what it is doing. Optional: an
// operation given none reports nothing. An adapter over the wait window
// implements it where one is shown; the calls come from the operation's own
// thread, so the adapter hands them to the window's thread itself.
#pragma once

#include <QString>

class IQnProgressSink {
public:
  virtual ~IQnProgressSink() = default;
  virtual void SetProgressText(const QString& aText) = 0;
};
