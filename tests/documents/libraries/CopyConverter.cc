// A converter library for the documents' tests that copies the input to
// the output byte for byte, so a test can hand the import any MDF text.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int MDFConvert(const char* in, const char* out) {
  std::FILE* from = std::fopen(in, "rb");
  if (from == nullptr) return 1;
  std::FILE* to = std::fopen(out, "wb");
  if (to == nullptr) {
    std::fclose(from);
    return 2;
  }
  char buffer[4096];
  size_t n = 0;
  int result = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
    if (std::fwrite(buffer, 1, n, to) != n) result = 2;
  }
  std::fclose(from);
  if (std::fclose(to) != 0) result = 2;
  return result;
}
