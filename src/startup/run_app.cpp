#include "startup/run_app.h"

#include "platform/platform.h"
#include "startup/application.h"
#include "startup/context_thread.h"
#include "platform/fatal.h"
#include "shell/automation_switch.h"
#include "startup/shell_builder.h"

namespace orvelant {

int run_app(StartupInputs inputs)
{
    auto builder = ShellBuilder::create();
    if (!builder)
        fatal_exit("failed to get random bytes: " + builder.error());
    builder->set_setup_hook([](Application&) -> std::expected<void, std::string> { return {}; });

    auto context = build_context_on_thread(std::move(inputs.source), std::move(inputs.assets), inputs.context_stack_size);
    if (!context) {
        if (context.error().kind == ContextThreadFailure::SpawnFailed)
            fatal_exit("unable to create thread with 8MiB stack: " + context.error().description);
        fatal_exit("the generated application context failed during creation");
    }

    auto platform = inputs.make_platform();
    if (!platform)
        fatal_exit("error while running application: " + platform.error());
    // A second launch in the user's session: the running shell shows its window instead,
    // and this one ends as a normal run does. A driven launch runs on its own.
    if (!automation_switch_on() && (*platform)->claim_launch(context->identity.identifier) == LaunchClaim::HandedOver)
        return 0;
    auto status = [&] {
        Application application(std::move(*builder), std::move(*context), **platform, std::move(inputs.callback));
        application.set_environment({ std::move(inputs.arguments) });
        return application.run();
    }();
    if (!status) {
        if (status.error().kind == RunFailure::Startup)
            fatal_exit("error while running application: " + status.error().message);
        fatal_exit(status.error().message);
    }
    return *status;
}

}
