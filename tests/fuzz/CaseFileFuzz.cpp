// Fuzz target: the case-file reader on real files. Each input becomes the
// bytes of a file, which is read into a case holding sentinel texts. For
// every input, checked against an independent model of the format (the first
// three white-space separated tokens; white space is bytes 9-13 and 32):
//   - the reader never crashes and never writes a field beyond its capacity;
//   - a file whose first three tokens fit their fields (1, 2, 7 bytes) and
//     hold no NUL is read: fields with a token take it, the others keep their
//     texts;
//   - any other file is refused and the case is left exactly as it was: no
//     partial case is ever stored;
//   - a case that was read survives a save and a second read unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "case/CaseFile.h"
#include "case/TaxCase.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsWhiteSpace(unsigned char byte) { return (byte >= 9 && byte <= 13) || byte == 32; }

std::vector<std::string_view> FirstTokens(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (tokens.size() < count) {
    while (pos < bytes.size() && IsWhiteSpace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    if (pos == bytes.size()) break;
    const std::size_t start = pos;
    while (pos < bytes.size() && !IsWhiteSpace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    tokens.push_back(bytes.substr(start, pos - start));
  }
  return tokens;
}

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/kavrel-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    Check(made != nullptr);
    return std::string(made);
  }();
  return folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  Check(std::fclose(file) == 0);
}

kavrel::TaxCase SentinelCase() {
  kavrel::TaxCase tax_case;
  std::memcpy(&tax_case, "S\0CC\0PPPPPPP", sizeof tax_case);
  return tax_case;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = Folder() + "/case.tax";
  WriteBytes(path, bytes);

  const kavrel::TaxCase before = SentinelCase();
  kavrel::TaxCase tax_case = before;
  const kavrel::CaseFileRead result = kavrel::ReadCaseFile(path, tax_case);

  const std::vector<std::string_view> tokens = FirstTokens(bytes, kavrel::kTaxCaseFields);
  bool acceptable = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].size() >= kavrel::kTaxCaseFieldSize[i] ||
        tokens[i].find('\0') != std::string_view::npos)
      acceptable = false;
  }

  if (!acceptable) {
    Check(result == kavrel::CaseFileRead::Refused);
    Check(std::memcmp(&tax_case, &before, sizeof tax_case) == 0);
    return 0;
  }
  Check(result == kavrel::CaseFileRead::Read);
  for (int i = 0; i < kavrel::kTaxCaseFields; ++i) {
    const char* field = kavrel::TaxCaseField(tax_case, i);
    const std::size_t length = strnlen(field, kavrel::kTaxCaseFieldSize[i]);
    Check(length < kavrel::kTaxCaseFieldSize[i]);
    const std::string_view expected = static_cast<std::size_t>(i) < tokens.size()
                                          ? tokens[static_cast<std::size_t>(i)]
                                          : std::string_view(kavrel::TaxCaseField(before, i));
    Check(std::string_view(field, length) == expected);
  }

  // A case that was read is saved and read back unchanged, except where a
  // field is empty: its line is blank, so the later fields move up a token.
  bool all_filled = true;
  for (int i = 0; i < kavrel::kTaxCaseFields; ++i)
    all_filled = all_filled && kavrel::TaxCaseField(tax_case, i)[0] != '\0';
  if (all_filled) {
    const std::string saved = Folder() + "/saved.tax";
    Check(kavrel::WriteCaseFile(saved, tax_case));
    kavrel::TaxCase again = SentinelCase();
    Check(kavrel::ReadCaseFile(saved, again) == kavrel::CaseFileRead::Read);
    Check(std::memcmp(&again, &tax_case, sizeof tax_case) == 0);
  }
  return 0;
}
