#pragma once

namespace orvelant {

// Whether the caller is the process's main thread (the one that entered main), whichever
// thread created anything.
bool on_process_main_thread();

}
