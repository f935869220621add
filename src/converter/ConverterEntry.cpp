// The converter library's one exported entry, looked up by name when the
// documents load the library.
#include "converter/Convert.h"
#include "converter/DocumentEvents.h"

// The documents call through a plain C pointer: nothing may leave the
// library as an exception. A failed allocation anywhere in a conversion
// comes back as kOutOfMemory, with the output removed as after any failure.
extern "C" __attribute__((visibility("default"))) int MDFConvert(const char* in, const char* out) {
  try {
    return mdfconv::Convert(in, out);
  } catch (...) {
    return mdfconv::DiscardOutput(in, out, mdfconv::CaughtResult());
  }
}
