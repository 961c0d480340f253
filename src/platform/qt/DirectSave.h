// The X direct-save exchange (XdndDirectSave0) with which some mail programs on X11 offer an
// attachment that does not exist as a file yet: the drop target names a file (a URI in the
// property XdndDirectSave0 of the drag source's window) and asks for the selection target
// XdndDirectSave0; the source writes the file there and answers "S" (saved), "F" (it could
// not, the target may ask for the content instead) or "E" (error).
#pragma once

#include <string>

class QMimeData;

namespace velmora {

// The format a drag offers when its source speaks the exchange.
inline constexpr char kDirectSaveFormat[] = "XdndDirectSave0";

enum class DirectSaveResult {
    Saved,       // the source wrote the file
    Refused,     // "F": the source could not save; its content may still be asked for
    Failed,      // "E", no answer, or no X11 drag source to ask
};

// Asks the source of the drag that is being dropped (`data` from the drop event, while it is
// handled) to save into `path`, an existing private file of ours. X11 only; elsewhere Failed.
DirectSaveResult RequestDirectSave(const QMimeData* data, const std::string& path);

// The URI the exchange hands over for `path`: "file://" + host name + the path, with every
// byte outside the unreserved characters and "/" percent-encoded.
std::string DirectSaveUri(const std::string& path);

} // namespace velmora
