/*
 * Gives a test a directory of its own under the system's temporary directory and deletes it with
 * everything inside on destruction. Files are named relative to it, and writing creates the
 * folders in between. If no directory could be made, root_ stays empty and the methods that touch
 * files fail.
 */
#include "support/ScratchDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <system_error>

namespace {

std::string UniqueLeafName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed =
      std::random_device{}() ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The counter gives each call in this process a different seed, also across threads, while the
  // random part separates processes running at the same time.
  std::mt19937_64 generator(seed + counter.fetch_add(1));
  return "wb-scratch-" + std::to_string(generator());
}

}  // namespace

CScratchDir::CScratchDir() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / UniqueLeafName();
    // For a directory that already exists this returns false without an error, so one made by
    // somebody else is not taken over and another name is tried.
    if (std::filesystem::create_directory(candidate, error) && !error) {
      root_ = candidate;
      return;
    }
  }
}

CScratchDir::~CScratchDir() {
  if (root_.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(root_, error);
}

std::string CScratchDir::PathText() const {
  if (root_.empty()) return std::string();
  return root_.string() + "/";
}

std::filesystem::path CScratchDir::FilePath(const std::string& relativeName) const {
  // The name must be relative: joining an absolute path would replace root_ instead of extending
  // it.
  return root_ / relativeName;
}

std::string CScratchDir::FilePathText(const std::string& relativeName) const {
  return FilePath(relativeName).string();
}

bool CScratchDir::WriteFile(const std::string& relativeName, const std::string& bytes) const {
  if (root_.empty()) return false;
  const std::filesystem::path target = FilePath(relativeName);
  std::error_code error;
  // The error is not looked at, because opening the file below fails if its folder is missing.
  std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the returned state.
  out.close();
  return static_cast<bool>(out);
}

bool CScratchDir::ReadFile(const std::string& relativeName, std::string& bytes) const {
  bytes.clear();
  if (root_.empty()) return false;
  std::ifstream in(FilePath(relativeName), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string CScratchDir::ReadFile(const std::string& relativeName) const {
  std::string bytes;
  ReadFile(relativeName, bytes);
  // A failed read looks like an empty file here; the other overload tells them apart.
  return bytes;
}

bool CScratchDir::Exists(const std::string& relativeName) const {
  std::error_code error;
  return !root_.empty() && std::filesystem::exists(FilePath(relativeName), error);
}

bool CScratchDir::MakeDirectory(const std::string& relativeName) const {
  std::error_code error;
  if (root_.empty()) return false;
  std::filesystem::create_directories(FilePath(relativeName), error);
  // A directory that was already there counts as success.
  return !error && std::filesystem::is_directory(FilePath(relativeName), error);
}
