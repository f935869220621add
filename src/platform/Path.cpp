#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"

namespace {

// The engine's mark of a system byte that it spells in hexadecimal.
constexpr char kByteEscape = '\x81';

char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendEscaped(std::string& out, const std::string& bytes) {
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out += kByteEscape;
    out += HexDigit(value >> 4);
    out += HexDigit(value);
  }
}

// The length of the character (or of the malformed sequence) at path[i],
// as the UTF-8 reading of Utf8ToWin1252 takes it: at least 1.
size_t CharacterLength(const std::string& path, size_t i) {
  const auto lead = static_cast<unsigned char>(path[i]);
  size_t length = 1;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
  }
  size_t taken = 1;
  while (taken < length && i + taken < path.size() &&
         (static_cast<unsigned char>(path[i + taken]) & 0xC0) == 0x80) {
    ++taken;
  }
  return taken;
}

bool NativeExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Separators unified, drive prefix dropped; still 1252.
std::string WithPosixSeparators(const std::string& name) {
  std::string text = name;
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    text.erase(0, 2);
  }
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// A directory's entries as (the engine's spelling, native name), read once
// and kept while the directory is unchanged. Engines ask for upper-cased
// names (SPUSER.RUL), so a missing or differently spelled file would
// otherwise read the whole directory on every request.
struct SListing {
  timespec modified{};
  ino_t inode = 0;
  std::vector<std::pair<std::string, std::string>> entries;
};

std::mutex g_cacheLock;
std::unordered_map<std::string, SListing> g_listings;       // by native directory
std::unordered_map<std::string, std::string> g_directories;  // requested prefix -> native
constexpr size_t kMaxCachedDirectories = 256;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadListing(const std::string& directory, SListing& listing) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  listing.entries.clear();
  while (const dirent* entry = readdir(dir)) {
    const std::string native = entry->d_name;
    if (native == "." || native == "..") continue;
    listing.entries.emplace_back(FromNativePath(native), native);
  }
  closedir(dir);
  return true;
}

// The listing of directory, from the cache while the directory's inode and
// change time are the ones it was read at. A directory changed within the
// last 50 ms is read but not kept: a change in the same clock tick as the
// read would not show in its time.
const SListing* Listing(const std::string& directory, SListing& scratch) {
  struct stat info;
  if (stat(directory.empty() ? "." : directory.c_str(), &info) != 0) return nullptr;
  auto found = g_listings.find(directory);
  if (found != g_listings.end() && found->second.inode == info.st_ino &&
      SameTime(found->second.modified, info.st_mtim)) {
    return &found->second;
  }
  if (!ReadListing(directory, scratch)) return nullptr;
  scratch.modified = info.st_mtim;
  scratch.inode = info.st_ino;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t ageNs = (static_cast<int64_t>(now.tv_sec) - info.st_mtim.tv_sec) * 1000000000 +
                        (now.tv_nsec - info.st_mtim.tv_nsec);
  const bool settled = ageNs > 50000000;
  if (!settled) return &scratch;
  if (g_listings.size() >= kMaxCachedDirectories) g_listings.clear();
  SListing& kept = g_listings[directory];
  kept = std::move(scratch);
  return &kept;
}

// The entry of directory (native, "" for the current one) whose 1252
// spelling equals component (1252) whatever the case; empty when none.
std::string FindSpelling(const std::string& directory, const std::string& component) {
  SListing scratch;
  const SListing* listing = Listing(directory, scratch);
  if (listing == nullptr) return std::string();
  std::string best;
  for (const auto& [spelling, native] : listing->entries) {
    if (spelling.size() != component.size() || !EqualsIgnoringCase1252(spelling, component)) {
      continue;
    }
    if (best.empty() || native < best) best = native;
  }
  return best;
}

}  // namespace

std::string ToNativePath(const std::string& name) {
  const std::string text = WithPosixSeparators(name);
  const std::string exact = NativeSpelling(text);
  if (exact.empty() || NativeExists(exact)) return exact;

  const std::lock_guard<std::mutex> lock(g_cacheLock);
  const std::vector<std::string> parts = SplitComponents(text);
  std::string resolved;  // native prefix built so far
  std::string requested;  // the same prefix as asked for
  bool searching = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      resolved += '/';
      requested += '/';
    }
    const std::string& part = parts[i];
    requested += part;
    const std::string written = NativeSpelling(part);
    if (!searching || part.empty() || part == "." || part == "..") {
      resolved += written;
      continue;
    }
    const bool last = i + 1 == parts.size();
    // A directory resolved before is taken again while it exists.
    if (!last) {
      const auto known = g_directories.find(requested);
      if (known != g_directories.end() && NativeExists(known->second)) {
        resolved = known->second;
        continue;
      }
    }
    const std::string& directory = resolved;  // ends in '/' unless it is the current one
    if (NativeExists(directory + written)) {
      resolved += written;
    } else {
      const std::string spelling = FindSpelling(directory, part);
      if (spelling.empty()) {
        searching = false;  // nothing below a missing component can exist
        resolved += written;
        continue;
      }
      resolved += spelling;
    }
    if (!last) {
      if (g_directories.size() >= kMaxCachedDirectories) g_directories.clear();
      g_directories[requested] = resolved;
    }
  }
  return resolved;
}

std::string FromNativePath(const std::string& nativePath) {
  std::string text;
  text.reserve(nativePath.size());
  for (size_t i = 0; i < nativePath.size();) {
    if (static_cast<unsigned char>(nativePath[i]) < 0x80) {
      text += nativePath[i++];
      continue;
    }
    const size_t length = CharacterLength(nativePath, i);
    const std::string character = nativePath.substr(i, length);
    i += length;
    // A character is the engine's only when its 1252 byte converts back to
    // exactly these bytes: malformed bytes, characters 1252 lacks and the
    // escape's own character are spelled byte by byte.
    const std::string converted = Utf8ToWin1252(character);
    if (converted.size() != 1 || converted[0] == kByteEscape ||
        Win1252ToUtf8(converted) != character) {
      AppendEscaped(text, character);
    } else {
      text += converted;
    }
  }
  return text;
}

std::string NativeSpelling(const std::string& text) {
  std::string native;
  native.reserve(text.size());
  size_t plain = 0;  // start of the text not yet converted
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kByteEscape || i + 2 >= text.size()) continue;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) continue;
    native += Win1252ToUtf8(text.substr(plain, i - plain));
    native += static_cast<char>(high * 16 + low);
    i += 2;
    plain = i + 1;
  }
  native += Win1252ToUtf8(text.substr(plain));
  return native;
}

std::string FromWrittenPath(const std::string& written) {
  return IsWellFormedUtf8(written) ? FromNativePath(written) : written;
}
