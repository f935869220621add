// Copies a dictionary table (a keyed-file dictionary, usually) into the
// writer of a flat main dictionary: every entry in key order through the
// table's cursor, encoded by a flat record store of the table's languages,
// with the table's abbreviations and description.
//
// The flat record keeps only the readings' first nine fields, so a
// reading's flag bytes, record text and extra number are not copied. A
// description over 41 bytes is cut to 41 (it is only shown); everything
// else the flat layout cannot hold (a key over 40 characters, a record
// over 16384 bytes) fails the copy with the writer's message, which names
// the entry. A table that fails while it is read fails the copy with its
// TBL status.
#pragma once

#include "base/strings/RefString.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "storage/flat/FlatDictionaryWriter.h"

// False with the reason in `message` (Windows-1252) when the copy failed.
[[nodiscard]] bool CopyTableToFlatWriter(CDictionaryTable& table, CFlatDictionaryWriter& writer,
                                         CRefString& message);
