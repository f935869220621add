// textwriter: writes a text file of the installation from its readable
// source. UTF-8 with any line ends becomes Windows-1252 with CR LF, the form
// the engine's text streams read (the language-definition files, say).
//
//   textwriter <source> <output>
//
// A character Windows-1252 cannot hold stops it with the line's number, and
// nothing is written. Exit codes: 0 done, 1 bad source, 2 usage, 3 file
// error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/Text.h"

namespace {

bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: textwriter <source> <output>\n";
    return 2;
  }
  std::string source;
  if (!ReadFile(argv[1], source)) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 3;
  }
  if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) source.erase(0, 3);
  std::string output;
  size_t start = 0;
  for (int line = 1; start < source.size(); ++line) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string text = source.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!IsWin1252Representable(text)) {
      std::cerr << argv[1] << ":" << line << ": a character Windows-1252 cannot hold\n";
      return 1;
    }
    output += Utf8ToWin1252(text);
    output += "\r\n";
    start = end + 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!out || !out.write(output.data(), static_cast<std::streamsize>(output.size()))) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 3;
  }
  return 0;
}
