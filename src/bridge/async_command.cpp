#include "bridge/async_command.h"

#include "bridge/task_runtime.h"

namespace orvelant {

AsyncCommands::AsyncCommands(TaskRuntime& runtime, std::shared_ptr<LoopPoster> loop)
    : m_runtime(runtime)
    , m_loop(std::move(loop))
{
}

CommandHandler AsyncCommands::on_main_thread(AsyncArguments read) const
{
    return [loop = m_loop, read = std::move(read)](CommandCall call) {
        auto work = read(call);
        auto shared = std::make_shared<CommandCall>(std::move(call));
        // An argument error waits for the same turn as the work would have: the command
        // never answers inside the call that dispatched it.
        loop->post([shared, work = std::move(work)] {
            if (!work)
                return shared->reply(reply_error(work.error()));
            if (auto reply = (*work)(*shared))
                shared->reply(std::move(*reply));
        });
    };
}

CommandHandler AsyncCommands::on_worker(CommandHandler handler) const
{
    return [&runtime = m_runtime, handler = std::move(handler)](CommandCall call) {
        // The task is copied into the pool: the call, which is move-only, is shared.
        auto shared = std::make_shared<CommandCall>(std::move(call));
        runtime.spawn([handler, shared] { handler(std::move(*shared)); });
    };
}

}
