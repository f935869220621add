// The entry editor's section commands: delete a section, insert a word
// class or a translation line, move a section among its siblings, and edit
// a word class's morphology or a section's attributes through their
// dialogs. Each command commits the editor's current row first, changes
// the section tree, marks the editor modified and selects a row. A
// command that cannot allocate a section changes nothing and reselects
// the old row.
//
// The two dialogs are reached through IEditorDialogs, so a program (or a
// test) can answer them without a modal loop; the workbench's own dialogs
// answer unless another implementation is installed.
//
// CEditorCommands works on the editor it is made for (a friend of it) and
// owns nothing; not copyable.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/FeatureSpec.h"

class CEntryEditor;
class CEntrySection;
class CTranslationSection;
class CPairSession;

namespace sv {
class Window;
}

// The dialogs behind F5 and F6.
class IEditorDialogs {
 public:
  virtual ~IEditorDialogs() = default;
  // The inflection-pattern dialog for one word class; true on OK, with the
  // chosen pattern and morphology attributes in the two last arguments.
  virtual bool RunMorphology(sv::Window* parent, const CPairSession& session,
                             const CRefString& headword, uint8_t wordClass, int32_t gender,
                             uint8_t& pattern, CFeatureSpecSet& morphology) = 0;
  // The attribute dialog: the attributes every line has (common) and those
  // only some have (varying); true on OK with both sets replaced.
  virtual bool RunAttributes(const CPairSession& session, uint8_t wordClass,
                             CFeatureSpecSet& common, CFeatureSpecSet& varying) = 0;
};

// Installs the dialogs the commands run (null: the workbench's own) and
// answers the ones installed before. The caller keeps the object alive
// while it is installed.
IEditorDialogs* SetEditorDialogs(IEditorDialogs* dialogs);

class CEditorCommands {
 public:
  // Command ids the row buttons use besides the accelerator's: the new
  // section and new line buttons ask for their operation whatever the
  // current section is.
  enum : uint16_t {
    kNewSectionCommand = 0xF001,
    kNewLineCommand = 0xF002,
  };

  explicit CEditorCommands(CEntryEditor& editor) : editor_(editor) {}
  CEditorCommands(const CEditorCommands&) = delete;
  CEditorCommands& operator=(const CEditorCommands&) = delete;

  // Runs a section command (5027 to 5030, 5050, 5051 and the two ids
  // above); false for any other id.
  bool Execute(uint16_t command);

  void DeleteSection();
  void NewSection();
  void NewLine();
  void MoveSectionUp() { MoveSection(true); }
  void MoveSectionDown() { MoveSection(false); }
  void EditMorphology();
  // F5 on a translation: the class of the translation's word in the
  // target language, in the inflection-pattern dialog of that language.
  void EditTargetMorphology(CTranslationSection& line);
  void EditAttributes();

 private:
  void MoveSection(bool up);
  // Marks the editor modified, recounts, repaints and selects the
  // section's row with the focus.
  void ShowChanged(CEntrySection* section);
  void Reselect();

  CEntryEditor& editor_;
};
