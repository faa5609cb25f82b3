#include "platform/main_thread.h"

#include <unistd.h>

namespace orvelant {

bool on_process_main_thread()
{
    // The main thread's id is the process id.
    return gettid() == getpid();
}

}
