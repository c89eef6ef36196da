// Prints whether this process counts as the registration tool; the tests
// start it under different names.
#include "RegistrationTool.h"

#include <cstdio>

int main() {
  std::puts(com::RunningUnderRegistrationTool() ? "registration tool" : "no registration tool");
  return 0;
}
