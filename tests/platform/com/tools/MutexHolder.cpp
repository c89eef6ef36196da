// qn-test-mutex-holder <name>: holds the named mutex, says "held", and keeps
// it until its standard input closes (or it is killed).
#include "shell/NamedMutex.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  qn::TNamedMutex::CreateAndHold(QString::fromLocal8Bit(argv[1]));
  std::puts("held");
  std::fflush(stdout);
  char buf[64];
  while (::read(0, buf, sizeof buf) > 0) {
  }
  return 0;
}
