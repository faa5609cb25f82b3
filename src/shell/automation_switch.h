#pragma once

namespace orvelant {

// Web-engine automation (WebDriver) is asked for with SHELL_WEBVIEW_AUTOMATION set to
// exactly "true". A driven launch is a session of its own: it does not hand itself over
// to a shell the user already runs (the driver would wait for ever for its browser), and
// it keeps its website data in memory, so that two processes never write one store and
// every session starts from a clean profile, as drivers expect of a browser.
bool automation_switch_on();

}
