// An outside reader of documents (tests/support/document_oracle.py, run
// with python3): Python's html.parser, zipfile and xml.etree say what an
// HTML, OpenDocument, Word, RTF or text file holds - its paragraphs, runs,
// links, images, spans, languages, notes, text boxes and words - one fact
// a line, so that a test compares a document before and after a
// conversion or a translation with a reader that shares nothing with the
// converter.
#pragma once

#include <string>
#include <vector>

// Whether python3 runs (the oracle's tests are skipped without it).
bool DocumentOracleRuns();

// The facts of the file ("paragraphs 3", "link http://x|TEXT", "word House"
// ...), in the oracle's order; false (facts emptied) when the oracle could
// not run or could not read the file (its "error" line is then in facts).
// The format ("html", "odt" ...) is the one the file's ending names unless
// given.
[[nodiscard]] bool DescribeDocument(const std::string& path, std::vector<std::string>& facts,
                                    const std::string& format = std::string());

// The facts that start with the prefix ("link "), the prefix taken off.
std::vector<std::string> FactsNamed(const std::vector<std::string>& facts, const std::string& prefix);
