/*
 * Spreads a dictionary's keys over files by their estimated bytes, then derives each file's path
 * from the first one's.
 */
#include "DictionaryParts.h"

#include <algorithm>
#include <numeric>

std::vector<uint32_t> AssignDictionaryParts(const std::vector<SPartKey>& keys, uint64_t budget,
                                            uint32_t& partCount) {
  std::vector<uint32_t> parts(keys.size(), 0);
  uint64_t used = 0;
  for (const SPartKey& key : keys) {
    if (key.core) used += key.bytes;
  }
  std::vector<uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&keys](uint32_t a, uint32_t b) { return keys[a].key < keys[b].key; });
  uint32_t part = 0;
  for (const uint32_t k : order) {
    if (keys[k].core) continue;
    // An empty part takes its first key whatever the size. With a budget of 100, keys of 60, 50
    // and 200 bytes get the parts 0, 1 and 2.
    if (used > 0 && used + keys[k].bytes > budget) {
      ++part;
      used = 0;
    }
    parts[k] = part;
    used += keys[k].bytes;
  }
  partCount = part + 1;
  return parts;
}

std::string DictionaryPartPath(const std::string& path, uint32_t part) {
  if (part == 0) return path;
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory name, so the number then goes at the end.
  const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                        ? dot
                        : path.size();
  return path.substr(0, at) + std::to_string(part + 1) + path.substr(at);
}
