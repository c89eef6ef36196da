// qn-test-sqlite-host <module> (<command> <argument>)...: loads the probe
// module as a host loads an add-in and prints one line per command:
// "<command>: ok <text>" or "<command>: error <text>".
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::printf("load: error %s\n", dlerror());
    return 2;
  }
  using Probe = int (*)(const char*, const char*, char*, int);
  auto probe = reinterpret_cast<Probe>(dlsym(module, "QnSqliteProbe"));
  if (!probe) return 3;
  char message[1024];
  for (int i = 2; i + 1 < argc; i += 2) {
    const int rc = probe(argv[i], argv[i + 1], message, sizeof message);
    std::printf("%s: %s %s\n", argv[i], rc == 0 ? "ok" : "error", message);
  }
  return 0;
}
