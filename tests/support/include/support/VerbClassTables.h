// A language's morphology tables as the installation builds them, verb
// classes included: French and Italian take their verb classes from
// verbiste's conjugation templates (the Debian package verbiste), which
// the verbclasses tool appends to the readable source; the other languages
// are their readable source alone (support/LanguageTables.h). Built once
// per language and kept for the whole process; one thread.
#pragma once

#include <cstdint>
#include <string>

#include "morphology/MorphologyTableBuilder.h"

// The tables, or null when they cannot be built; `why` then says what is
// missing. `templatesMissing` tells a machine without verbiste's
// templates (a test may skip) from a failure.
const SMorphologyTables* InstallationTablesWithVerbClasses(int32_t language, std::string& why,
                                                           bool& templatesMissing);
