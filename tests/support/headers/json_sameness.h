#pragma once

// Whether two JSON values are the same down to their number kinds. nlohmann's operator==
// finds 1, 1u and 1.0 equal, and -0.0 equal to 0; a reader that must build exactly what
// nlohmann's parser builds is held to this instead.

#include <nlohmann/json.hpp>

#include <cmath>

namespace orvelant::json_sameness {

inline bool same(nlohmann::json const& a, nlohmann::json const& b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !same(*ia, *ib))
                return false;
        return true;
    }
    if (a.is_number_float())
        return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    return a == b;
}

}
