#include "shell/failure_page_case.h"

#include "config/url_origin.h"

namespace orvelant {

namespace {

bool same_origin(std::string_view a, std::string_view b)
{
    auto first = url_origin_of(a);
    auto second = url_origin_of(b);
    return first && second && first->scheme == second->scheme && first->host == second->host
        && first->port == second->port;
}

}

std::optional<FailurePageCase> failure_page_case(
    LoadFailure const& failure, std::string_view start_url, bool window_shows_page)
{
    if (failure.kind == LoadErrorKind::Cancelled || failure.committed || window_shows_page
        || !same_origin(failure.url, start_url))
        return std::nullopt;
    if (failure.kind == LoadErrorKind::Tls)
        return FailurePageCase::Insecure;
    if (failure.kind == LoadErrorKind::Offline || !failure.network_available)
        return FailurePageCase::Offline;
    return FailurePageCase::Unreachable;
}

}
