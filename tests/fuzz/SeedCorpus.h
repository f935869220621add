// The seed corpus of every fuzz target, made with the system's own writers
// (flat dictionary, text table, morphology tables, option files, archives,
// window placement, record codecs, parse archive, compiled rule images,
// MDF elements and documents) from the installation's readable sources and
// from small values built here, plus a few edge inputs (empty, cut short).
// Nothing binary is kept in the source tree.
#pragma once

#include <filesystem>
#include <string>

// Writes the seeds of each target into root/<target>/ (directories made as
// needed), reading the installation's sources from the data directory.
// False when a writer refused what it was given or a file could not be
// written; what was written stays.
[[nodiscard]] bool WriteSeedCorpus(const std::filesystem::path& root,
                                   const std::filesystem::path& dataDirectory);
