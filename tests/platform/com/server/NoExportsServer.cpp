// A library that loads but is no server: it lacks three of the four exports.
extern "C" __attribute__((visibility("default"))) int DllCanUnloadNow() { return 0; }
