// The local file named by a drop: the "text/uri-list" data of a drag, read
// as bytes so that a path comes out exactly as the file system names it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// The path, as bytes, when the list holds exactly one URI and that URI
// names a local file: "file:" then "//" and an empty or "localhost" host,
// or a path at once ("file:/tmp/a"); the scheme in any case, the path
// percent-decoded. Lines end with CR LF or LF; lines starting with "#" are
// comments; blank lines are skipped. Nothing for any other list: none or
// several URIs, another scheme or host, a relative or empty path, a path
// that decodes to a NUL byte, or a malformed "%" escape.
std::optional<std::string> SingleLocalPath(std::string_view uri_list);

}  // namespace kavrel
