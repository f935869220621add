/*
 * Exercises CResourceSet, which reads resources written as text and finds them by type and id. Two
 * tests load the shipped directory and check its strings; most others feed short inline texts to
 * LoadText, whose second argument names the source in error messages. A load either succeeds as a
 * whole or leaves the set as it was, with the reason in GetError, so a set can take several texts
 * one after another. Children of a window resource are looked up the same way, through FindChild.
 */
#include "workbench/ui/Resources.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/common/StringIds.h"

namespace {

using sv::CResourceSet;
using sv::SResource;

TEST(ResourcesTest, EveryStringIdTheCodeUsesIsInTheShippedResources) {
  CResourceSet shipped;
  ASSERT_TRUE(shipped.LoadDirectory(WB_WORKBENCH_RESOURCES)) << shipped.GetError();
  // The checks inside the loop are EXPECT, not ASSERT, so one run reports every id that is missing
  // or empty.
  for (const EStringId id : kAllStringIds) {
    CRefString text;
    EXPECT_TRUE(shipped.GetString(id, text)) << "string " << id << " is missing";
    // The interface-language letter is empty as shipped: no language chosen.
    if (id == kStrUiLanguageLetter) continue;
    EXPECT_FALSE(text.IsEmpty()) << "string " << id << " is empty";
  }
}

TEST(ResourcesTest, ShippedTextsAreTheGermanOnesInWindows1252) {
  CResourceSet shipped;
  ASSERT_TRUE(shipped.LoadDirectory(WB_WORKBENCH_RESOURCES)) << shipped.GetError();
  CRefString text;
  ASSERT_TRUE(shipped.GetString(kStrDictionaryTitle, text));
  // GetText gives the stored bytes, where \xF6 is the Windows-1252 "ö". The checks below go
  // through ToUtf8 because their expected texts are UTF-8 literals.
  EXPECT_STREQ(text.GetText(), "W\xF6rterbuch %");
  ASSERT_TRUE(shipped.GetString(kStrAskDeleteTranslation, text));
  EXPECT_EQ(ToUtf8(text), "Die Übersetzung \"%\" löschen?");
  ASSERT_TRUE(shipped.GetString(kStrAskSaveChanges, text));
  EXPECT_EQ(ToUtf8(text), "Möchten Sie Änderungen speichern,\nbevor Sie fortfahren?");
  // The installation as shipped chooses no interface language: the
  // user's locale does.
  ASSERT_TRUE(shipped.GetString(kStrUiLanguageLetter, text));
  EXPECT_EQ(ToUtf8(text), "");
}

TEST(ResourcesTest, ChildrenAreFoundByTypeAndIdWhereIdsRepeat) {
  const SResource* window = sv::GetResources().Find(sv::RSC_WORKWINDOW, kTestWindow);
  ASSERT_NE(window, nullptr);
  // Button and label share id 1 within the same window, so the type has to be part of the lookup.
  // A pair of type and id that does not occur gives a null pointer.
  const SResource* button = CResourceSet::FindChild(*window, sv::RSC_PUSHBUTTON, 1);
  const SResource* label = CResourceSet::FindChild(*window, sv::RSC_FIXEDTEXT, 1);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(ToUtf8(button->text), "~Knopf");
  EXPECT_EQ(ToUtf8(label->text), "Größe:");
  EXPECT_EQ(label->pos, sv::Point(10, 40));
  EXPECT_EQ(CResourceSet::FindChild(*window, sv::RSC_FIXEDTEXT, 2), nullptr);
  EXPECT_EQ(CResourceSet::FindChild(*window, sv::RSC_GROUPBOX, 1), nullptr);
}

TEST(ResourcesTest, PropertiesAndAcceleratorKeysAreRead) {
  CResourceSet set;
  // Inside the raw string, \n and \" reach the parser as two characters each, so it is the parser
  // that turns them into a line break and a quote.
  ASSERT_TRUE(set.LoadText(R"(
# a comment
ListBox 3 {
  pos -5 7
  size 100 50
  style Hide Sort
  entry "b"
  entry "a"
}
Accelerator 4 {
  key Ctrl+C 1303
  key F5 5050
}
String 5 "zwei\nZeilen \"zitiert\""
)", "inline"))
      << set.GetError();
  const SResource* list = set.Find(sv::RSC_LISTBOX, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->pos, sv::Point(-5, 7));
  EXPECT_EQ(list->size, sv::Size(100, 50));
  // Several style words on one line are combined into one set of bits.
  EXPECT_EQ(list->style, sv::WB_HIDE | sv::WB_SORT);
  ASSERT_EQ(list->entries.size(), 2u);
  const SResource* keys = set.Find(sv::RSC_ACCELERATOR, 4);
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->keys.size(), 2u);
  // C is the third letter, hence KEY_A + 2; Ctrl becomes KEY_MOD1.
  EXPECT_EQ(keys->keys[0].key, sv::KeyCode(sv::KEY_A + 2, sv::KEY_MOD1));
  EXPECT_EQ(keys->keys[1].id, 5050);
  CRefString text;
  ASSERT_TRUE(set.GetString(5, text));
  EXPECT_STREQ(text.GetText(), "zwei\nZeilen \"zitiert\"");
}

TEST(ResourcesTest, AFaultyFileIsRefusedWholeWithItsLine) {
  struct SCase {
    const char* text;
    const char* error;
  };
  const SCase cases[] = {
      {"String 1 \"a\"\nBogus 2", "bad:2: unknown resource type 'Bogus'"},
      {"Edit 1 {\n  pos 1\n}", "bad:2: pos needs two numbers"},
      {"Edit 1 {\n  style Blue\n}", "bad:2: unknown style 'Blue'"},
      {"Edit 1 {\n", "bad:2: a body is not closed"},
      {"}", "bad:1: '}' without a body"},
      {"String 70000 \"x\"", "bad:1: a resource needs an id from 0 to 65535"},
      {"String 1 \"x\"\nString 1 \"y\"", "bad:2: a second resource of the same type and id"},
      {"Accelerator 1 {\n  key Ctrl+C 5\n  key Ctrl+C 6\n}", "bad:3: a key bound twice"},
      {"String 1 \"open", "bad:1: a text is not closed"},
      {"Bitmap 1 {\n  size 2 1\n  row \"ab\"\n}", "bad:3: no palette entry for 'a'"},
  };
  for (const SCase& c : cases) {
    CResourceSet set;
    // One good resource is loaded first to show that a refused text changes nothing. In the first
    // case "String 1" is valid and stands before the faulty line, yet the set must still hold
    // exactly one resource.
    ASSERT_TRUE(set.LoadText("String 9 \"kept\"", "good"));
    EXPECT_FALSE(set.LoadText(c.text, "bad")) << c.text;
    EXPECT_EQ(set.GetError(), c.error) << c.text;
    EXPECT_TRUE(set.HasString(9));
    EXPECT_EQ(set.GetAll().size(), 1u) << c.text;
  }
}

TEST(ResourcesTest, ALaterFileCannotRedefineAResource) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText("String 1 \"a\"", "first"));
  // Ids must be unique across all texts loaded into a set, not just within one. The first
  // definition stays in force.
  EXPECT_FALSE(set.LoadText("String 1 \"b\"", "second"));
  CRefString text;
  ASSERT_TRUE(set.GetString(1, text));
  EXPECT_STREQ(text.GetText(), "a");
}

TEST(ResourcesTest, PicturesKeepTheirRowsThroughThePalette) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText(R"(Bitmap 7 "x.bmp" {
  size 3 2
  palette "." none
  palette "#" #FF0000
  row ".#."
  row "#.#"
})", "pictures"))
      << set.GetError();
  const SResource* bitmap = set.Find(sv::RSC_BITMAP, 7);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ToUtf8(bitmap->text), "x.bmp");
  ASSERT_EQ(bitmap->paint.size(), 2u);
  // Each character of a row is looked up in the palette: "none" becomes 0, which is fully
  // transparent, and #FF0000 gets an opaque alpha byte, giving 0xFFFF0000. So ".#." reads as 0,
  // red, 0.
  EXPECT_EQ(bitmap->paint[0].pixels, (std::vector<sv::RgbColor>{0, 0xFFFF0000u, 0}));
}

TEST(ResourcesTest, ShapeCoordinatesFarOutsideAnyPictureAreRefused) {
  struct SCase {
    const char* shape;
    bool accepted;
  };
  // Coordinates may lie outside the 3 by 2 picture, and the second case shows that -32768 and
  // 32767 still pass. Larger magnitudes are refused wherever they stand, even as the last number
  // of a polygon.
  const SCase cases[] = {
      {"glyph 0 0 8 #000000 \"A\"", true},
      {"glyph -32768 32767 8 #000000 \"A\"", true},
      {"glyph -2147483648 0 8 #000000 \"A\"", false},
      {"rect 0 0 40000 2 #000000", false},
      {"polygon #000000 0 0 1 1 2 99999", false},
  };
  for (const SCase& c : cases) {
    CResourceSet set;
    const std::string text = std::string("Bitmap 7 \"x.bmp\" {\n  size 3 2\n  ") + c.shape + "\n}";
    EXPECT_EQ(set.LoadText(text.c_str(), "pictures"), c.accepted) << c.shape << ": " << set.GetError();
  }
}

}  // namespace
