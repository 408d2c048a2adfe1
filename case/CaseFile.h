// The case file: the three precondition texts of a case, each followed by one
// line feed, written in binary; read back as the first three white-space
// separated tokens.
//
// Paths are byte strings in the file system's encoding, used as they are:
// the bytes a case was read from are the bytes it is saved to.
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

// Writes the case through the checked writer (platform/files/SafeWrite.h):
// the file ends with the old case or the whole new one, whatever fails, and
// keeps its owner, mode, ACLs and attributes. Fails, leaving any existing
// file untouched, when the target is read-only (for root too) or not a
// regular file, when the folder does not exist or may not be written, or on
// any write error. Written in place, a shorter case is padded with blanks
// to the old length before the length is set, so that a kill in between
// leaves a file that reads as the new case.
bool WriteCaseFile(const std::string& path, const TaxCase& tax_case);

}  // namespace kavrel
