// The editor's store on a user dictionary that is an empty file (a file
// cut short, or made empty by a tool): the workbench opens the pair, the
// first save makes the dictionary anew and says so once, and the edit is
// stored.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/EditorFixture.h"
#include "platform/Path.h"

namespace entry_editor_store_test {

using Strings = std::vector<std::string>;

std::string Message(EStringId id) { return ToUtf8(GetResString(id)); }

class EntryEditorStoreTest : public CEditorTest {};

TEST_F(EntryEditorStoreTest, ASaveOnAnEmptyUserDictionaryMakesItAnewAndSaysSoOnce) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::string file = ToNativePath(CRefString::ConcatText(GetDirectoryQ(), "EGUSER.CDS").GetText());
  ASSERT_TRUE(std::ofstream(file, std::ios::binary | std::ios::trunc).good());
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  CMessBoxRecorder boxes;
  Edit("quiet");
  TypeLine(2, "still");
  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrDbMadeAnew)});
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"still"});

  // The dictionary is whole now: the next save says nothing.
  Edit("quiet");
  TypeLine(2, "leise");
  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrDbMadeAnew)});
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"leise"});
}

}  // namespace entry_editor_store_test
