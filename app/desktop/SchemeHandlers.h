#pragma once

#include <string>

namespace desktop {

// Whether an application of the desktop is registered for a URL scheme:
// "x-scheme-handler/<scheme>" given an application in the desktop's MIME
// associations (the mimeapps.list files of the configuration and
// applications folders, and the applications folders' mimeinfo.cache),
// read as the desktop reads them (KeyFile): a file its reader refuses
// names nothing. Reads only regular files of a bounded size, without
// waiting on them (a named pipe or a device in their place is passed
// over); answers false where none names one.
bool desktopHandlesScheme(const std::string& scheme);

} // namespace desktop
