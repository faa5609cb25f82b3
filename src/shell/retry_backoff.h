#pragma once

#include <chrono>

namespace orvelant {

// How long to wait before each retry of a page that could not be reached: 5 s, doubling
// after every wait up to 5 min, then 5 min for good; back to 5 s once a load succeeds.
class RetryBackoff {
public:
    static constexpr std::chrono::seconds first { 5 };
    static constexpr std::chrono::seconds longest { 300 };

    // The wait before the next retry; the one after it is longer.
    std::chrono::seconds next();
    void reset() { m_next = first; }

private:
    std::chrono::seconds m_next { first };
};

}
