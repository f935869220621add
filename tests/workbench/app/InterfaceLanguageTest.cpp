// The interface language: the letter of string 15312 chooses it, the
// translations replace every shipped German text of the workbench, and the
// engine's text table names word classes and attributes in every language.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Environment.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/StringIds.h"
#include "workbench/ui/Accelerator.h"
#include "workbench/ui/Resources.h"

namespace interface_language_test {

using sv::CResourceSet;
using sv::SResource;

const char* const kLetters[] = {"E", "S", "F", "I", "P"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string TranslationText(const std::string& letter) {
  return ReadFile(std::string(WB_WORKBENCH_RESOURCES) + "/texts/" + letter + ".res");
}

// Every text a person reads, by its place ("WorkWindow 1293/PushButton 5");
// the file names of pictures are no such texts.
void CollectTexts(const std::vector<SResource>& resources, const std::string& parent,
                  std::map<std::string, std::string>& texts) {
  for (const SResource& r : resources) {
    if (r.type == sv::RSC_FIXEDBITMAP || r.type == sv::RSC_BITMAP || r.type == sv::RSC_ICON) continue;
    const std::string place =
        parent + std::string(sv::GetResourceTypeName(r.type)) + " " + std::to_string(r.id);
    if (!r.text.IsEmpty()) texts[place] = ToUtf8(r.text);
    CollectTexts(r.children, place + "/", texts);
  }
}

size_t Count(const std::string& text, char c) {
  size_t n = 0;
  for (char x : text) n += x == c ? 1 : 0;
  return n;
}

TEST(InterfaceLanguageTest, EveryLanguageTranslatesEveryShippedText) {
  CResourceSet shipped;
  ASSERT_TRUE(shipped.LoadDirectory(WB_WORKBENCH_RESOURCES)) << shipped.GetError();
  std::map<std::string, std::string> german;
  CollectTexts(shipped.GetAll(), "", german);
  // The letter is the installation's choice, not a text to translate.
  german.erase("String 15312");
  ASSERT_GT(german.size(), 100u);
  for (const char* letter : kLetters) {
    CResourceSet translation;
    ASSERT_TRUE(translation.LoadText(TranslationText(letter), letter)) << translation.GetError();
    std::map<std::string, std::string> texts;
    CollectTexts(translation.GetAll(), "", texts);
    EXPECT_EQ(texts.count("String 15312"), 0u) << letter;
    for (const auto& [place, text] : german) {
      const auto found = texts.find(place);
      if (found == texts.end()) {
        ADD_FAILURE() << letter << ": " << place << " \"" << text << "\" is not translated";
        continue;
      }
      // Placeholders are replaced by the callers and mnemonics mark a key:
      // a translation keeps both.
      for (char kept : {'%', '#', '~'}) {
        EXPECT_EQ(Count(found->second, kept), Count(text, kept))
            << letter << ": " << place << " \"" << found->second << "\" and '" << kept << "'";
      }
    }
  }
}

TEST(InterfaceLanguageTest, TheLanguageLetterChoosesTheTranslation) {
  const struct {
    const char* letter;
    int32_t langId;
    const char* dictionary;  // string 1300
    const char* yes;         // the message boxes' Yes button
    const char* editTooltip;  // the dictionary window's Edit button
  } kCases[] = {
      {"G", 7, "Wörterbuch", "~Ja", "Wort bearbeiten"},
      {"E", 9, "Dictionary", "~Yes", "Edit word"},
      {"S", 10, "Diccionario", "~Sí", "Editar palabra"},
      {"F", 12, "Dictionnaire", "~Oui", "Modifier le mot"},
      {"I", 16, "Dizionario", "~Sì", "Modifica parola"},
      {"P", 22, "Dicionário", "~Sim", "Editar palavra"},
      // Anything but one of the six letters reads as English.
      {"EN", 9, "Dictionary", "~Yes", "Edit word"},
      {"x", 9, "Dictionary", "~Yes", "Edit word"},
  };
  for (const auto& c : kCases) {
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    ASSERT_TRUE(set.LoadTranslation("String 15312 \"" + std::string(c.letter) + "\"", "letter"));
    EXPECT_EQ(LoadInterfaceTexts(set), c.langId) << c.letter;
    EXPECT_TRUE(set.GetError().empty()) << set.GetError();
    CRefString text;
    ASSERT_TRUE(set.GetString(kStrDictionaryWindowName, text));
    EXPECT_EQ(ToUtf8(text), c.dictionary) << c.letter;
    ASSERT_TRUE(set.GetString(65003, text));
    EXPECT_EQ(ToUtf8(text), c.yes) << c.letter;
    const SResource* window = set.Find(sv::RSC_WORKWINDOW, 1293);
    ASSERT_NE(window, nullptr);
    const SResource* edit = CResourceSet::FindChild(*window, sv::RSC_PUSHBUTTON, 5);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ToUtf8(edit->text), c.editTooltip) << c.letter;
  }
}

TEST(InterfaceLanguageTest, TheNewLineAndSectionTooltipsNameTheKeyTheEditorBindsInEveryLanguage) {
  // The editor's accelerator gives the new line (or section) Ctrl+Return.
  const sv::Accelerator accelerator(sv::ResId(1293));
  ASSERT_TRUE(accelerator.IsValid());
  EXPECT_EQ(accelerator.GetItemId(sv::KeyCode(sv::KEY_RETURN, sv::KEY_MOD1)), 5027);
  // The key's name as the keyboards of each language label it.
  const struct {
    const char* letter;
    const char* key;
  } kCases[] = {{"G", "<Strg-Eingabe>"}, {"E", "<Ctrl-Enter>"}, {"S", "<Ctrl-Intro>"},
                {"F", "<Ctrl-Entrée>"},  {"I", "<Ctrl-Invio>"}, {"P", "<Ctrl-Enter>"}};
  for (const auto& c : kCases) {
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    ASSERT_TRUE(set.LoadTranslation("String 15312 \"" + std::string(c.letter) + "\"", "letter"));
    (void)LoadInterfaceTexts(set);
    const SResource* window = set.Find(sv::RSC_WORKWINDOW, 1293);
    ASSERT_NE(window, nullptr);
    const SResource* pane = CResourceSet::FindChild(*window, sv::RSC_CONTROL, 201);
    ASSERT_NE(pane, nullptr);
    // New section from the headword and word-class rows, new line from a
    // translation row: the buttons whose command the key also gives.
    for (uint16_t button : {209, 220, 225}) {
      const SResource* found = CResourceSet::FindChild(*pane, sv::RSC_PUSHBUTTON, button);
      ASSERT_NE(found, nullptr) << button;
      const std::string text = ToUtf8(found->text);
      EXPECT_TRUE(text.ends_with(c.key)) << c.letter << " " << button << ": " << text;
    }
  }
}

// The body of a help page: the lines after "@page <id>" up to the next page.
std::string HelpPage(const std::string& letter, uint32_t id) {
  std::istringstream file(ReadFile(std::string(WB_WORKBENCH_RESOURCES) + "/help/" + letter + ".txt"));
  std::string line;
  std::string body;
  bool inPage = false;
  const std::string start = "@page " + std::to_string(id) + " ";
  while (std::getline(file, line)) {
    if (line.starts_with("@page ")) inPage = line.starts_with(start);
    if (inPage) body += line + "\n";
  }
  return body;
}

// What a control's label reads: without the mnemonic's mark.
std::string Label(const CRefString& text) {
  std::string label = ToUtf8(text);
  std::erase(label, '~');
  return label;
}

TEST(InterfaceLanguageTest, EveryDialogsHelpNamesItsButtonsAsTheyRead) {
  // The pair dialog, the inflection-pattern dialog and the attribute
  // dialog, with the help page each opens. An OK or Cancel button without
  // a text of its own reads as the message boxes' button does.
  const struct {
    uint16_t dialog;
    uint32_t page;
  } kDialogs[] = {{290, 1}, {3200, 9}, {3650, 24}};
  const char* const kAll[] = {"G", "E", "S", "F", "I", "P"};
  for (const char* letter : kAll) {
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    ASSERT_TRUE(set.LoadTranslation("String 15312 \"" + std::string(letter) + "\"", "letter"));
    (void)LoadInterfaceTexts(set);
    for (const auto& d : kDialogs) {
      const SResource* dialog = set.Find(sv::RSC_MODALDIALOG, d.dialog);
      ASSERT_NE(dialog, nullptr) << d.dialog;
      std::set<std::string> buttons;
      for (const SResource& child : dialog->children) {
        CRefString text = child.text;
        if (text.IsEmpty() && child.type == sv::RSC_OKBUTTON) (void)set.GetString(65001, text);
        if (text.IsEmpty() && child.type == sv::RSC_CANCELBUTTON) (void)set.GetString(65002, text);
        if (child.type == sv::RSC_PUSHBUTTON || child.type == sv::RSC_OKBUTTON ||
            child.type == sv::RSC_CANCELBUTTON) {
          buttons.insert(Label(text));
        }
      }
      const std::string page = HelpPage(letter, d.page);
      ASSERT_FALSE(page.empty()) << letter << " " << d.page;
      // Every {label} of the page that names neither a key nor a toolbar
      // button of the window is one of the dialog's buttons.
      int named = 0;
      for (size_t open = page.find('{'); open != std::string::npos; open = page.find('{', open + 1)) {
        const size_t close = page.find('}', open);
        ASSERT_NE(close, std::string::npos);
        const std::string label = page.substr(open + 1, close - open - 1);
        EXPECT_EQ(buttons.count(label), 1u)
            << letter << ": the help of dialog " << d.dialog << " names {" << label << "}";
        ++named;
      }
      EXPECT_GE(named, 2) << letter << " " << d.page;
    }
  }
}

TEST(InterfaceLanguageTest, TheWayToChangeAnInstalledWordNamesTheEditButtonAsItReads) {
  const char* const kAll[] = {"G", "E", "S", "F", "I", "P"};
  for (const char* letter : kAll) {
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    ASSERT_TRUE(set.LoadTranslation("String 15312 \"" + std::string(letter) + "\"", "letter"));
    (void)LoadInterfaceTexts(set);
    const SResource* window = set.Find(sv::RSC_WORKWINDOW, 1293);
    ASSERT_NE(window, nullptr);
    const SResource* edit = CResourceSet::FindChild(*window, sv::RSC_PUSHBUTTON, 5);
    ASSERT_NE(edit, nullptr);
    CRefString hint;
    ASSERT_TRUE(set.GetString(kStrChangeInstalledWord, hint)) << letter;
    const std::string text = ToUtf8(hint);
    EXPECT_NE(text.find("\"" + Label(edit->text) + "\""), std::string::npos) << letter << ": " << text;
    EXPECT_EQ(Count(text, '#'), 1u) << letter;
  }
}

TEST(InterfaceLanguageTest, ATranslationReplacesTextsAndKeepsEverythingElse) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText("String 1 \"Eins\"\n"
                           "WorkWindow 2 \"Fenster\" {\n"
                           "  size 300 200\n"
                           "  PushButton 3 \"Knopf\" {\n"
                           "    pos 10 20\n"
                           "  }\n"
                           "  FixedText 3 \"Text\"\n"
                           "}\n",
                           "set"));
  ASSERT_TRUE(set.LoadTranslation("WorkWindow 2 \"Window\" {\n"
                                  "  PushButton 3 \"Button\"\n"
                                  "}\n",
                                  "translation"))
      << set.GetError();
  const SResource* window = set.Find(sv::RSC_WORKWINDOW, 2);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ToUtf8(window->text), "Window");
  EXPECT_EQ(window->size, sv::Size(300, 200));
  const SResource* button = CResourceSet::FindChild(*window, sv::RSC_PUSHBUTTON, 3);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ToUtf8(button->text), "Button");
  EXPECT_EQ(button->pos, sv::Point(10, 20));
  EXPECT_EQ(ToUtf8(CResourceSet::FindChild(*window, sv::RSC_FIXEDTEXT, 3)->text), "Text");
  CRefString text;
  ASSERT_TRUE(set.GetString(1, text));
  EXPECT_EQ(ToUtf8(text), "Eins");
}

TEST(InterfaceLanguageTest, ATranslationNamingAnUnknownResourceIsRefusedWhole) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText("String 1 \"Eins\"\nWorkWindow 2 {\n  PushButton 3 \"Knopf\"\n}\n", "set"));
  const char* const kRefused[] = {
      "String 1 \"One\"\nString 7 \"Seven\"\n",
      "String 1 \"One\"\nWorkWindow 2 {\n  PushButton 4 \"Button\"\n}\n",
      "String 1 \"One\"\nString 2 \"Two\" {\n",
  };
  for (const char* translation : kRefused) {
    CResourceSet copy;
    ASSERT_TRUE(copy.LoadText("String 1 \"Eins\"\nWorkWindow 2 {\n  PushButton 3 \"Knopf\"\n}\n", "set"));
    EXPECT_FALSE(copy.LoadTranslation(translation, "translation")) << translation;
    EXPECT_FALSE(copy.GetError().empty()) << translation;
    CRefString text;
    ASSERT_TRUE(copy.GetString(1, text));
    EXPECT_EQ(ToUtf8(text), "Eins") << translation;
  }
}

TEST(InterfaceLanguageTest, WithoutATranslationTheShippedTextsStaySilently) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText("String 15312 \"S\"\nString 1300 \"Wörterbuch\"\n", "set"));
  // No directory was read, so there is no translation to find.
  EXPECT_EQ(LoadInterfaceTexts(set), 10);
  EXPECT_TRUE(set.GetError().empty());
  CRefString text;
  ASSERT_TRUE(set.GetString(1300, text));
  EXPECT_EQ(ToUtf8(text), "Wörterbuch");
}

// Sets the three locale variables for one case (nullptr: not set) and puts
// back what the process had when it ends.
class LocaleScope {
 public:
  LocaleScope(const char* all, const char* messages, const char* lang) {
    const char* values[] = {all, messages, lang};
    for (int i = 0; i < 3; ++i) {
      had_[i] = PlatformGetEnv(kNames[i], saved_[i]);
      (void)PlatformSetEnv(kNames[i], values[i]);
    }
  }
  ~LocaleScope() {
    for (int i = 0; i < 3; ++i) (void)PlatformSetEnv(kNames[i], had_[i] ? saved_[i].c_str() : nullptr);
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved_[3];
  bool had_[3] = {};
};

std::string LetterOf(const CResourceSet& set) {
  CRefString letter;
  return set.GetString(kStrUiLanguageLetter, letter) ? ToUtf8(letter) : "(none)";
}

TEST(InterfaceLanguageTest, AnInstallationAsShippedSpeaksTheLanguageOfTheLocale) {
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    int32_t langId;
    const char* letter;
    const char* dictionary;  // string 1300
  } kCases[] = {
      {nullptr, nullptr, "es_ES.UTF-8", 10, "S", "Diccionario"},
      {nullptr, nullptr, "en_GB.UTF-8", 9, "E", "Dictionary"},
      {nullptr, nullptr, "de_AT@euro", 7, "G", "Wörterbuch"},
      {nullptr, nullptr, "fr_CA", 12, "F", "Dictionnaire"},
      {nullptr, nullptr, "it", 16, "I", "Dizionario"},
      {nullptr, nullptr, "pt_BR.UTF-8", 22, "P", "Dicionário"},
      // A language the workbench does not speak, and no locale at all,
      // read as English, never as the German of the shipped texts.
      {nullptr, nullptr, "nl_NL.UTF-8", 9, "E", "Dictionary"},
      {nullptr, nullptr, "esperanto", 9, "E", "Dictionary"},
      {nullptr, nullptr, "C.UTF-8", 9, "E", "Dictionary"},
      {nullptr, nullptr, "POSIX", 9, "E", "Dictionary"},
      {nullptr, nullptr, nullptr, 9, "E", "Dictionary"},
      // LC_ALL before LC_MESSAGES before LANG; one set empty counts as unset.
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 12, "F", "Dictionnaire"},
      {"it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", 16, "I", "Dizionario"},
      {"", "", "es_MX", 10, "S", "Diccionario"},
  };
  for (const auto& c : kCases) {
    const std::string name = std::string(c.all ? c.all : "-") + " " +
                             (c.messages ? c.messages : "-") + " " + (c.lang ? c.lang : "-");
    const LocaleScope locale(c.all, c.messages, c.lang);
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    EXPECT_EQ(LetterOf(set), "") << "the shipped language.res chooses no language";
    EXPECT_EQ(LoadInterfaceTexts(set), c.langId) << name;
    EXPECT_TRUE(set.GetError().empty()) << name << ": " << set.GetError();
    // Whoever reads the letter afterwards (the help, the engine's texts)
    // reads the locale's choice.
    EXPECT_EQ(LetterOf(set), c.letter) << name;
    CRefString text;
    ASSERT_TRUE(set.GetString(kStrDictionaryWindowName, text));
    EXPECT_EQ(ToUtf8(text), c.dictionary) << name;
  }
}

TEST(InterfaceLanguageTest, AChosenLetterOutweighsTheLocale) {
  const struct {
    const char* letter;
    const char* lang;
    int32_t langId;
    const char* dictionary;
  } kCases[] = {
      {"G", "es_ES.UTF-8", 7, "Wörterbuch"},
      {"E", "de_DE.UTF-8", 9, "Dictionary"},
      {"P", "fr_FR.UTF-8", 22, "Dicionário"},
      {"S", nullptr, 10, "Diccionario"},
  };
  for (const auto& c : kCases) {
    const LocaleScope locale(nullptr, nullptr, c.lang);
    CResourceSet set;
    ASSERT_TRUE(set.LoadDirectory(WB_WORKBENCH_RESOURCES)) << set.GetError();
    ASSERT_TRUE(set.LoadTranslation("String 15312 \"" + std::string(c.letter) + "\"", "letter"));
    EXPECT_EQ(LoadInterfaceTexts(set), c.langId) << c.letter;
    EXPECT_EQ(LetterOf(set), c.letter);
    CRefString text;
    ASSERT_TRUE(set.GetString(kStrDictionaryWindowName, text));
    EXPECT_EQ(ToUtf8(text), c.dictionary) << c.letter;
  }
}

// The engine's side of the interface: word classes and attributes are
// named in the session's interface language, each by a text of its own.
class InterfaceLanguageEngineTest : public CWorkbenchEngineTest {};

TEST_F(InterfaceLanguageEngineTest, EveryLanguageNamesEveryWordClassAndAttribute) {
  Start();
  CPairSession session = OpenPair("EG");
  ASSERT_FALSE(session.IsEmpty());
  const struct {
    int32_t langId;
    const char* noun;
  } kLanguages[] = {{7, "Substantiv"}, {9, "Noun"},       {10, "Sustantivo"},
                    {12, "Nom"},        {16, "Sostantivo"}, {22, "Substantivo"}};
  for (const auto& language : kLanguages) {
    session.SetUiLanguage(language.langId);
    EXPECT_EQ(ToUtf8(session.GetWordClassName(kPosNoun)), language.noun) << language.langId;
    for (uint8_t category = 0; category <= kPosQuantifier; ++category) {
      EXPECT_NE(ToUtf8(session.GetWordClassName(category)), "***")
          << language.langId << " class " << int(category);
      std::set<std::string> names;
      const int32_t count = session.GetAttributeCount(category);
      for (int32_t i = 0; i < count; ++i) {
        const std::string name = ToUtf8(session.GetAttributeInfo(category, i).displayName);
        EXPECT_NE(name, "***") << language.langId << " class " << int(category);
        // The dialogs find an attribute by its name: two alike would hide one.
        EXPECT_TRUE(names.insert(name).second)
            << language.langId << " class " << int(category) << ": " << name;
      }
    }
  }
}

}  // namespace interface_language_test
