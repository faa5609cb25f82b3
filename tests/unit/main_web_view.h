#pragma once

#include "platform/headless/headless_platform.h"
#include "platform/web_view_client.h"

#include <functional>

namespace orvelant::testing_support {

// The product's main window on the headless backend; `check` runs once its web view
// exists, before any page has committed. `prepare` may set the platform up first. The
// run's teardown is checked as every headless harness's is.
void with_main_web_view(std::function<void(headless::HeadlessPlatform&, headless::HeadlessWebView&, WebViewClient&)> check,
    std::function<void(headless::HeadlessPlatform&)> prepare = {});

}
