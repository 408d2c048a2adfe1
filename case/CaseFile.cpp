#include "case/CaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <optional>

#include "platform/files/Descriptor.h"
#include "platform/files/SafeWrite.h"
#include "tax/Atol.h"

namespace kavrel {

namespace {

constexpr std::size_t kReadChunk = 4096;

// A path the file system can take: not empty and free of NUL bytes (which
// would silently name another file).
bool IsUsablePath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

// `path` opened for reading when it is a regular file.
Descriptor OpenRegularFile(const std::string& path) {
  // Non-blocking, so that a FIFO never waits for a writer before the type
  // check below turns it away.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (file.IsOpen() && (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
    file.Reset();
  return file;
}

// Splits a byte stream into the three tokens of a case file.
class TokenReader {
 public:
  enum class State { Reading, Done, Refused };

  State Feed(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && state_ == State::Reading; ++i)
      Take(static_cast<unsigned char>(data[i]));
    return state_;
  }
  State Finish() {
    if (state_ == State::Reading && in_token_) EndToken();
    if (state_ == State::Reading) state_ = State::Done;
    return state_;
  }
  const std::array<std::optional<std::string>, kTaxCaseFields>& Tokens() const { return tokens_; }

 private:
  void Take(unsigned char byte) {
    if (IsWhiteSpace(byte)) {
      if (in_token_) EndToken();
      return;
    }
    if (byte == 0 || current_.size() + 1 >= kTaxCaseFieldSize[field_]) {
      state_ = State::Refused;
      return;
    }
    in_token_ = true;
    current_.push_back(static_cast<char>(byte));
  }
  void EndToken() {
    tokens_[static_cast<std::size_t>(field_)] = std::move(current_);
    current_.clear();
    in_token_ = false;
    if (++field_ == kTaxCaseFields) state_ = State::Done;
  }

  State state_ = State::Reading;
  int field_ = 0;
  bool in_token_ = false;
  std::string current_;
  std::array<std::optional<std::string>, kTaxCaseFields> tokens_;
};

// Feeds the file to `reader` until it is done or refuses; false on a read
// error.
bool ReadTokens(int fd, TokenReader& reader) {
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t got = ReadSome(fd, chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) {
      reader.Finish();
      return true;
    }
    if (reader.Feed(chunk, static_cast<std::size_t>(got)) != TokenReader::State::Reading)
      return true;
  }
}

}  // namespace

std::string CaseFileBytes(const TaxCase& tax_case) {
  std::string bytes;
  for (int i = 0; i < kTaxCaseFields; ++i) {
    const char* text = TaxCaseField(tax_case, i);
    bytes.append(text, strnlen(text, kTaxCaseFieldSize[i] - 1));
    bytes.push_back('\n');
  }
  return bytes;
}

CaseFileRead ReadCaseFile(const std::string& path, TaxCase& tax_case) {
  if (!IsUsablePath(path)) return CaseFileRead::CannotOpen;
  const Descriptor file = OpenRegularFile(path);
  if (!file.IsOpen()) return CaseFileRead::CannotOpen;
  TokenReader reader;
  if (!ReadTokens(file.Get(), reader)) return CaseFileRead::CannotOpen;
  if (reader.Finish() == TokenReader::State::Refused) return CaseFileRead::Refused;
  for (int i = 0; i < kTaxCaseFields; ++i) {
    const std::optional<std::string>& token = reader.Tokens()[static_cast<std::size_t>(i)];
    if (!token) continue;
    SetTaxCaseField(tax_case, i, *token);
  }
  return CaseFileRead::Read;
}

bool WriteCaseFile(const std::string& path, const TaxCase& tax_case) {
  // Blanks are white space to the reader: a tail of them is never a token.
  SafeWriteOptions options;
  options.TailPad = ' ';
  return SafeWrite(path, CaseFileBytes(tax_case), options).Ok;
}

}  // namespace kavrel
