/*
 * Runs a Python script on a document and collects its output lines as facts, from which FactsNamed
 * picks those with a given prefix and strips it. DocumentOracleRuns tells beforehand whether
 * python3 starts at all.
 */
#include "support/DocumentOracle.h"

#include <cstdio>
#include <cstdlib>

bool DocumentOracleRuns() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

bool DescribeDocument(const std::string& path, std::vector<std::string>& facts, const std::string& format) {
  facts.clear();
  const std::string command = "python3 '" WB_DOCUMENT_ORACLE "' '" + path + "' " + format + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    line += buffer;
    // fgets returns at most 4095 characters at once, so a longer line comes in pieces that are
    // joined until its newline arrives.
    if (line.empty() || line.back() != '\n') continue;
    line.pop_back();
    facts.push_back(line);
    line.clear();
  }
  if (!line.empty()) facts.push_back(line);
  // A script that exits with an error gives false, but facts keeps what it printed, error output
  // included.
  return pclose(pipe) == 0;
}

std::vector<std::string> FactsNamed(const std::vector<std::string>& facts, const std::string& prefix) {
  std::vector<std::string> named;
  for (const std::string& fact : facts) {
    if (fact.compare(0, prefix.size(), prefix) == 0) named.push_back(fact.substr(prefix.size()));
  }
  return named;
}
