/*
 * Runs the inflection-pattern and attribute dialogs modally for the entry editor's commands,
 * taking the starting values from the caller's reference arguments and writing the chosen ones
 * back, through one shared instance that keeps no state between calls.
 */
#include "workbench/editor/EditorDialogs.h"

#include "workbench/common/BaseApplication.h"
#include "workbench/common/PairSession.h"
#include "workbench/dialogs/AttributeDialog.h"
#include "workbench/dialogs/InflectionPatternDialog.h"

namespace {

class CWorkbenchEditorDialogs final : public IEditorDialogs {
 public:
  bool RunMorphology(sv::Window* parent, const CPairSession& session, const CRefString& headword,
                     uint8_t wordClass, int32_t gender, uint8_t& pattern,
                     CFeatureSpecSet& morphology) override {
    // The engine asks for a gender of 1 to 4; a class without one asks as
    // the first.
    CInflectionPatternDialog dialog(parent, kInflectionPatternDialogResource, session, headword,
                                    wordClass, gender > 0 ? gender : 1, pattern, morphology);
    CenterWindow(dialog);
    // A result of 0 returns before the two assignments below, so these hand the dialog's values to
    // the caller only after OK. They read from the dialog while it still exists in this scope.
    if (dialog.Execute() == 0) return false;
    pattern = dialog.GetPatternCode();
    morphology = dialog.GetAttributes();
    return true;
  }

  bool RunAttributes(const CPairSession& session, uint8_t wordClass, CFeatureSpecSet& common,
                     CFeatureSpecSet& varying) override {
    return RunAttributeDialog(session, wordClass, common, varying);
  }
};

}  // namespace

IEditorDialogs& WorkbenchEditorDialogs() {
  // Never destroyed: nothing runs at exit.
  static auto* dialogs = new CWorkbenchEditorDialogs();
  return *dialogs;
}
