#pragma once

#include <string>
#include <vector>

#include "core/Plan.h"

namespace pack {

/// The outputs of finished jobs, one file for each key. Several builds may use one folder at the same time.
class Cache {
public:
    explicit Cache(std::string folder);

    /// The jobs' outputs in their order. Those that are missing are made on all cores; of several faults, the first
    /// job's is thrown.
    std::vector<Output> outputsOf(const std::vector<Job>& jobs) const;

private:
    bool obtain(const Job& job, bool wait, Output& output) const;

    std::string folder_;
};

}  // namespace pack
