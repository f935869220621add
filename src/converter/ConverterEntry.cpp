// The converter library's one exported entry, looked up by name when the
// documents load the library.
#include "converter/Convert.h"

extern "C" __attribute__((visibility("default"))) int MDFConvert(const char* in, const char* out) {
  return mdfconv::Convert(in, out);
}
