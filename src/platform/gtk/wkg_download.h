#pragma once

#include <webkit2/webkit2.h>

namespace orvelant::gtk {

// Takes a download the engine has just started: its destination is asked of the client
// of the web view it came from; no destination, or one where a file already exists,
// cancels it. A destination that cannot be written is reported to that client.
void watch_download(WebKitDownload*);

}
