#pragma once

#include <algorithm>
#include <vector>

namespace vornak::listening {

// The value `fraction` of the way up the sorted values (0 the least, 1 the
// greatest), 0 for none.
inline double Percentile(std::vector<float> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace vornak::listening
