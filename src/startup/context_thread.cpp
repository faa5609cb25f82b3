#include "startup/context_thread.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <pthread.h>

namespace orvelant {

namespace {

struct ThreadWork {
    ContextSource source;
    AssetTable assets;
    std::optional<AppContext> context;
};

void* run_build_context(void* argument)
{
    auto& work = *static_cast<ThreadWork*>(argument);
    pthread_setname_np(pthread_self(), platform_thread_name(context_thread_name).c_str());
    auto context = build_context(work.source, std::move(work.assets));
    if (!context) {
        // The thread's own fatal report; the joining thread adds why start-up ends.
        std::fprintf(stderr, "thread '%.*s' failed: unexpected error result: %s\n",
            static_cast<int>(context_thread_name.size()), context_thread_name.data(), context.error().c_str());
        return nullptr;
    }
    work.context.emplace(std::move(*context));
    return nullptr;
}

}

std::string platform_thread_name(std::string_view name)
{
    return std::string(name.substr(0, 15));
}

std::expected<AppContext, ContextThreadError> build_context_on_thread(ContextSource source, AssetTable assets, std::size_t stack_size)
{
    ThreadWork work { std::move(source), std::move(assets), std::nullopt };

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int status = pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread {};
    if (status == 0)
        status = pthread_create(&thread, &attributes, run_build_context, &work);
    pthread_attr_destroy(&attributes);
    if (status != 0)
        return std::unexpected(ContextThreadError { ContextThreadFailure::SpawnFailed, std::strerror(status) });

    pthread_join(thread, nullptr);
    if (!work.context)
        return std::unexpected(ContextThreadError { ContextThreadFailure::BuildFailed, {} });
    return std::move(*work.context);
}

}
