// The workbench's own answers to the entry editor's dialog requests: the
// inflection-pattern dialog for F5 and the attribute dialog for F6, each
// centred on the screen and run modally.
#pragma once

#include "workbench/editor/EditorCommands.h"

// The process's one instance; never destroyed.
IEditorDialogs& WorkbenchEditorDialogs();
