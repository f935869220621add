/*
 * Supplies the banner a .VER file must carry and builds table file names such as English.VER.
 */
#include "morphology/MorphologyFileFormat.h"

#include "model/grammar/LanguageTable.h"

const char* GetMorphologyTablesVersion() {
  return "Workbench morphology tables 1";
}

CRefString GetMorphologyFileName(int32_t language, const char* extension) {
  const CRefString shortName = GetLanguageShortName(language);
  if (shortName.IsEmpty()) return CRefString();
  return shortName + "." + extension;
}
