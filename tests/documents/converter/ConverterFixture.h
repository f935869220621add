// The converter's test fixture: documents written to a scratch folder and
// converted through the library's entry, MDF in and out.
#ifndef TESTS_DOCUMENTS_CONVERTER_CONVERTERFIXTURE_H
#define TESTS_DOCUMENTS_CONVERTER_CONVERTERFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "converter/Convert.h"
#include "support/ScratchDir.h"

namespace converter_fixture {

class CConverterFixture : public ::testing::Test {
 protected:
  // Converts the named scratch file into another; the result and the
  // output's bytes (empty when there is none).
  int Run(const std::string& in, const std::string& out, std::string& bytes) {
    const int result = mdfconv::Convert(scratch_.FilePathText(in).c_str(), scratch_.FilePathText(out).c_str());
    bytes.clear();
    if (scratch_.Exists(out)) {
      EXPECT_TRUE(scratch_.ReadFile(out, bytes));
    }
    return result;
  }
  // The MDF a document of `content` converts into.
  std::string Import(const std::string& name, const std::string& content) {
    EXPECT_TRUE(scratch_.WriteFile(name, content));
    std::string mdf;
    EXPECT_EQ(Run(name, name + ".mdf", mdf), 0) << name;
    return mdf;
  }
  // The document of format `target` an MDF text converts into.
  std::string Export(const std::string& mdf, const std::string& target) {
    EXPECT_TRUE(scratch_.WriteFile("work.mdf", mdf));
    std::string bytes;
    EXPECT_EQ(Run("work.mdf", target, bytes), 0) << target;
    return bytes;
  }
  // The body of an MDF text: what follows the text-free first group.
  static std::string Body(const std::string& mdf) {
    const size_t at = mdf.find("<sv0n0001>");
    return at == std::string::npos ? std::string() : mdf.substr(at + 10);
  }

  CScratchDir scratch_;
};

}  // namespace converter_fixture

#endif  // TESTS_DOCUMENTS_CONVERTER_CONVERTERFIXTURE_H
