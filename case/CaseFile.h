// The case file: the three precondition texts of a case, each followed by one
// line feed, written in binary; read back as the first three white-space
// separated tokens.
//
// Paths are byte strings in the file system's encoding (QFile::encodeName).
#pragma once

#include <string>

#include "case/TaxCase.h"

namespace kavrel {

enum class CaseFileRead {
  Read,        // the file was read; fields without a token kept their texts
  CannotOpen,  // missing, not accessible, not a regular file, or a read error
  Refused,     // a token longer than its field, or holding a NUL byte
};

// The exact bytes of the file for a case: each text as stored (up to its NUL),
// then byte 10; nothing else.
std::string CaseFileBytes(const TaxCase& tax_case);

// Reads up to three tokens (white space: bytes 9-13 and 32) into the fields in
// block order. `tax_case` is changed only on Read, and then only the fields
// for which the file has a token; on any other result it is untouched. Only a
// regular file is opened; the reading stops at the end of the third token or
// at the first token that is refused, whatever follows.
CaseFileRead ReadCaseFile(const std::string& path, TaxCase& tax_case);

// Writes the case atomically: a temporary file in the same folder, renamed
// over the target only after every write, the flush and the sync succeeded.
// Where the folder does not allow a temporary file but the target is
// writable, the target is written in place. Fails, leaving any existing
// file untouched, when the target exists but is read-only or is not a
// regular file, when the folder does not exist, or on any write error.
bool WriteCaseFile(const std::string& path, const TaxCase& tax_case);

}  // namespace kavrel
