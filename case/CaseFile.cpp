#include "case/CaseFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "tax/Atol.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kavrel {

namespace {

constexpr qint64 kReadChunk = 4096;

// A path the file system can take: not empty and free of NUL bytes (which
// would silently name another file).
bool IsUsablePath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

QString NativeName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

#ifdef Q_OS_UNIX
// The descriptor of `path` opened for reading, or -1 when it cannot be opened
// or is not a regular file; closed on destruction.
class RegularFileHandle {
 public:
  explicit RegularFileHandle(const std::string& path) {
    // Non-blocking, so that a FIFO never waits for a writer before the type
    // check below turns it away.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat status {};
    if (fd_ >= 0 && (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))) Close();
  }
  ~RegularFileHandle() { Close(); }
  RegularFileHandle(const RegularFileHandle&) = delete;
  RegularFileHandle& operator=(const RegularFileHandle&) = delete;

  int Fd() const { return fd_; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};
#endif

#ifndef Q_OS_UNIX
// Opens `path` for reading when it names a regular file.
bool OpenRegularFile(const std::string& path, QFile& file) {
  QFileInfo info(NativeName(path));
  if (!info.isFile()) return false;
  file.setFileName(info.filePath());
  return file.open(QIODevice::ReadOnly);
}
#endif

// Splits a byte stream into the three tokens of a case file.
class TokenReader {
 public:
  enum class State { Reading, Done, Refused };

  State Feed(const char* data, qint64 size) {
    for (qint64 i = 0; i < size && state_ == State::Reading; ++i)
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
bool ReadTokens(QFile& file, TokenReader& reader) {
  char chunk[kReadChunk];
  for (;;) {
    const qint64 got = file.read(chunk, kReadChunk);
    if (got < 0) return false;
    if (got == 0) {
      reader.Finish();
      return true;
    }
    if (reader.Feed(chunk, got) != TokenReader::State::Reading) return true;
  }
}

// Forces the written bytes onto the disk; a file system that cannot sync
// (EINVAL) counts as synced.
bool SyncToDisk(QSaveFile& file) {
#ifdef Q_OS_UNIX
  int result;
  do {
    result = ::fsync(file.handle());
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EINVAL;
#else
  (void)file;
  return true;
#endif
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
  QFile file;
#ifdef Q_OS_UNIX
  RegularFileHandle handle(path);
  if (handle.Fd() < 0 ||
      !file.open(handle.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
    return CaseFileRead::CannotOpen;
  }
#else
  if (!OpenRegularFile(path, file)) return CaseFileRead::CannotOpen;
#endif
  TokenReader reader;
  if (!ReadTokens(file, reader)) return CaseFileRead::CannotOpen;
  file.close();
  if (reader.Finish() == TokenReader::State::Refused) return CaseFileRead::Refused;
  for (int i = 0; i < kTaxCaseFields; ++i) {
    const std::optional<std::string>& token = reader.Tokens()[static_cast<std::size_t>(i)];
    if (!token) continue;
    SetTaxCaseField(tax_case, i, *token);
  }
  return CaseFileRead::Read;
}

bool WriteCaseFile(const std::string& path, const TaxCase& tax_case) {
  if (!IsUsablePath(path)) return false;
  const QString name = NativeName(path);
  // A rename would replace a read-only file or a device node as readily as
  // any other: refuse them before anything is written.
  const QFileInfo existing(name);
  if (existing.exists() && (!existing.isFile() || !existing.isWritable())) return false;

  QSaveFile file(name);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string bytes = CaseFileBytes(tax_case);
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  // QSaveFile::commit ignores the errors of its own flush and sync (a short
  // write to a full disk would still be renamed over the target), so both
  // run and are checked here first.
  if (!file.flush() || !SyncToDisk(file)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace kavrel
