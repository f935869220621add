// CDocumentTranslation: the document a session's document translation owns.
//
// GetTargetPath answers the name the export hands to the converter with
// the target path: a shared copy of the document's name, so that a later
// rename does not change a name already handed out. The per-record markup
// that splitting and rebuilding a record need comes with the translation
// steps.
#pragma once

#include "base/RefString.h"
#include "documents/MdfDocument.h"

class CDocumentTranslation : public CMdfDocument {
 public:
  CDocumentTranslation() = default;

  CRefString GetTargetPath() const { return GetFileName(); }
};
