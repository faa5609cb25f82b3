#pragma once

#include "bridge/channel_data_queue.h"
#include "bridge/plugin_registry.h"

namespace orvelant {

// `__SHELL_CHANNEL__`: its one command, `fetch`, hands a page the large channel payload
// named by the Shell-Channel-Id header, once.
Plugin make_channel_plugin(ChannelDataQueue&);

}
