// A language's morphology tables for tests and benchmarks: the readable
// source the installation builds them from (data/morphology/<folder>/
// tables.txt) and the tables the morphology library builds from it. Each
// language's tables are built once per process and kept for the whole
// process, since many tests install the same language; they are never
// changed after building. Not for use from several threads at once.
#pragma once

#include <cstdint>
#include <string>

#include "morphology/MorphologyTableBuilder.h"

// The language's folder under data/morphology ("english"); empty for a
// language the installation has no tables of.
const char* MorphologyFolder(int32_t language);

// The language's source text; empty when there is none or it cannot be
// read.
std::string InstallationMorphologySource(int32_t language);

// The installation's tables of the language. A missing source is a refusal
// (kMorphBuildNoLanguage) whose message names the language.
const SMorphologyTables& InstallationMorphologyTables(int32_t language);
