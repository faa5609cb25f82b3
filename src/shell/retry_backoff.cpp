#include "shell/retry_backoff.h"

#include <algorithm>

namespace orvelant {

std::chrono::seconds RetryBackoff::next()
{
    auto wait = m_next;
    m_next = std::min(m_next * 2, longest);
    return wait;
}

}
