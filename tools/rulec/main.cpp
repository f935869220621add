// rulec: the rule compiler's command-line tool. Its disassembly mode shows
// what a compiled procedure image holds: name, kind, entry offset, both
// constant pools and one line per instruction (offset, bytes, text).
//
//   rulec --disassemble <image file>
//
// Exit codes: 0 done; 1 the image is malformed, or its code does not walk
// to exactly its end (the listing says where the walk stopped); 2 usage;
// 3 the file cannot be read.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "compiler/image/Disassembler.h"
#include "compiler/image/ObjectCode.h"

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--disassemble") != 0) {
    std::cerr << "usage: rulec --disassemble <image file>\n";
    return 2;
  }
  std::vector<uint8_t> image;
  if (!ReadFile(argv[2], image)) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 3;
  }
  if (image.size() > CObjectCode::kMaxImageLength) {
    std::cerr << argv[2] << ": not a compiled procedure image (" << image.size() << " bytes)\n";
    return 1;
  }
  CObjectCode code;
  if (!code.ReadImage(image.data(), static_cast<uint32_t>(image.size()))) {
    std::cerr << argv[2] << ": malformed compiled procedure image (status " << code.GetStatus() << ")\n";
    return 1;
  }
  const SDisassembly listing = Disassemble(code);
  std::cout.write(listing.text.GetText(), listing.text.GetLength());
  return listing.complete ? 0 : 1;
}
