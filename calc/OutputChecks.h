// The checks that the picture program's output is whole before the
// calculator saves a byte of it: one check a kind of output.
#pragma once

#include <string>
#include <string_view>

namespace kavrel {

// A check of one kind of output: empty when `bytes` are a whole output of
// that kind, else the reason why not ("its output ...").
using OutputCheck = std::string (*)(std::string_view bytes);

// A whole PNG stream: the eight-byte signature, then a chain of chunks
// (length, type, data, CRC) that begins with IHDR and ends with the IEND
// chunk at the very end of `bytes`. A picture cut short, one with another's
// tail or any other bytes fail. The chunks' CRCs and the image data are the
// reader's to check.
std::string PngCheck(std::string_view bytes);

// A whole PDF file, as far as its ends tell: the header "%PDF-" first and
// the trailer's "%%EOF" last (before at most one line end). A file cut
// short fails; its inside is the reader's to check.
std::string PdfCheck(std::string_view bytes);

}  // namespace kavrel
