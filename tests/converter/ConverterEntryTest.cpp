// The converter library's entry when an allocation fails: loaded as the
// documents load it, the library allocates through this program's operator
// new, which fails on demand through the allocation seam. Whichever
// allocation of a conversion fails, MDFConvert answers kOutOfMemory, leaves
// no output behind, and throws nothing into its caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "base/core/AllocationFailure.h"
#include "converter/DocumentEvents.h"
#include "platform/SharedLibrary.h"
#include "support/ScratchDir.h"

namespace {

inline constexpr CAllocationSite kOperatorNew{"operator new"};

void* Allocate(std::size_t size) {
  if (ShouldFailAllocation(kOperatorNew)) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  return ShouldFailAllocation(kOperatorNew) ? nullptr : std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every form that the C++ library would otherwise serve from its own
// allocator, so that each block is freed by the allocator it came from.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace converter_entry_test {

using FConvert = int (*)(const char* in, const char* out);

const char kHtml[] =
    "<html><head><title>Notes</title></head><body><h1>A title</h1>"
    "<p>Some <b>bold <i>and italic</i></b> words &amp; caf&eacute;.</p>"
    "<ul><li>one</li><li>two</li></ul><table><tr><td>cell</td></tr></table></body></html>";
const char kRtf[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}}"
    "\\pard\\s1 A title\\par\\pard Some {\\b bold {\\i and italic}} words.\\par}";

// For each conversion the n-th allocation fails, for n = 1, 2, ... until
// one runs through without a failure.
TEST(ConverterEntryTest, AFailedAllocationAnywhereIsAResultWithoutOutput) {
  void* const library = PlatformLoadLibrary(WB_CONVERTER_LIBRARY);
  ASSERT_NE(library, nullptr);
  const auto convert = reinterpret_cast<FConvert>(PlatformFindSymbol(library, "MDFConvert"));
  ASSERT_NE(convert, nullptr);
  CScratchDir scratch;
  ASSERT_TRUE(scratch.WriteFile("in.html", kHtml));
  ASSERT_TRUE(scratch.WriteFile("in.rtf", kRtf));
  // The documents the failing runs export and read back, made whole first.
  const struct {
    const char* in;
    const char* out;
  } made[] = {{"in.html", "doc.mdf"}, {"doc.mdf", "doc.docx"}, {"doc.mdf", "doc.odt"}};
  for (const auto& m : made) {
    ASSERT_EQ(convert(scratch.FilePathText(m.in).c_str(), scratch.FilePathText(m.out).c_str()), 0) << m.out;
  }
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"in.html", "html.mdf"}, {"in.rtf", "rtf.mdf"},   {"doc.mdf", "out.html"}, {"doc.mdf", "out.rtf"},
               {"doc.mdf", "out.txt"},  {"doc.docx", "docx.mdf"}, {"doc.odt", "odt.mdf"},  {"doc.mdf", "out.docx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out);
    const std::string in = scratch.FilePathText(c.in);
    const std::string out = scratch.FilePathText(c.out);
    int failures = 0;
    for (int skip = 0; skip < 100000; ++skip) {
      int result = 0;
      int failed = 0;
      {
        const CAllocationFailureScope failing(kOperatorNew, 1, skip);
        result = convert(in.c_str(), out.c_str());
        failed = failing.GetFailed();
      }
      if (failed == 0) {
        EXPECT_EQ(result, 0);
        break;
      }
      ++failures;
      EXPECT_EQ(result, mdfconv::kOutOfMemory) << skip;
      EXPECT_FALSE(scratch.Exists(c.out)) << skip;
    }
    // The library's allocations did reach the seam.
    EXPECT_GT(failures, 0);
  }
  PlatformFreeLibrary(library);
}

}  // namespace converter_entry_test
