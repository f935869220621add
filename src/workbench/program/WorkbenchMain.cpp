// The workbench program: the one application object and the entry point.
// The program lies in its installation, which holds the resources, the
// engine's files and the dictionaries; the first argument the application
// sees is the program's full path, as the command line expects.
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/ui/Application.h"

namespace {

CDictionaryEditorApp theApplication;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = PlatformModulePath();
  if (program.empty() && argc > 0) program = argv[0];
  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.push_back(nullptr);
  arguments[0] = program.data();
  arguments.push_back(nullptr);
  int count = argc > 0 ? argc : 1;
  return sv::RunApplication(count, arguments.data(), DirectoryOf(program));
}
