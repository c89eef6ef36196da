// The host program's command line:
//   qn-wordhost [--word-version 16.0] [-n|--no-startup-document] [--new-instance]
//               [--script FILE|-] [--manual-clock] [--screenshot-dir DIR] [FILE...]
// The Word version may also come from QN_WORD_VERSION (the argument wins),
// so the "11.0" menu paths can be tried without changing a command.
#pragma once

#include <QString>
#include <QStringList>

namespace host {

struct HostOptions {
  QString wordVersion = QStringLiteral("16.0");
  bool startupDocument = true;
  bool newInstance = false;
  QString script;  // "-": standard input
  bool manualClock = false;
  QString screenshotDir;
  QStringList files;
  // Closing the last frame quits, as in Word; tests of single commands turn
  // it off.
  bool quitWhenLastWindowCloses = true;
  QString error;  // not empty: the command line was refused
};

// args without the program name.
HostOptions ParseHostOptions(const QStringList& args);

}  // namespace host
