// What Qt's PDF writer stamps on a document besides its page: the time of
// writing and, from Qt 6.8 on, a random document id. For a reproducible PDF
// they are replaced after writing, each in as many bytes, so that no offset
// of the cross-reference table moves.
#pragma once

#include <ctime>

#include <QByteArray>

namespace kavrel {

// Sets every time of writing that `pdf` holds to `created` (seconds since
// the epoch, in UTC): the information dictionary's /CreationDate and
// /ModDate, and the XMP metadata's xmp:CreateDate, xmp:ModifyDate and
// xmp:MetadataDate. Then replaces the document id (the XMP's
// xmpMM:DocumentID and the trailer's /ID, which repeats it in hexadecimal)
// by a name-based UUID of the rest of the bytes: the same page and time
// give the same id, another page another. A stamp of a form it does not
// know is left as it is.
void FixPdfStamps(QByteArray& pdf, std::time_t created);

}  // namespace kavrel
