#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Output.h"

namespace pack {

/// The hash of the compiled code of each of the builder's folders.
using CodeHashes = std::map<std::string, std::string>;

struct Job {
    Location where;
    std::string key;  ///< stands for everything that the output depends on
    std::function<void(Output&)> run;
};

/// The jobs that make the package. A stage reads its sources, which happens on every build and must be quick, and
/// leaves the drawing to jobs, which run side by side and only when the cache lacks their output.
class Plan {
public:
    Plan(std::string content, CodeHashes code);

    /// Lets the stage whose code is in `folder` add its jobs.
    void addStage(const std::string& folder, void (*stage)(Plan&));

    /// `inputs` must hold all that the output depends on, apart from the code of the stage and of core/. `run` is
    /// called on any thread after the stage has returned, so it must own what it captures.
    void add(const Location& where, const std::string& inputs, std::function<void(Output&)> run);

    /// The path of a file or folder of the sources.
    std::string path(const std::string& belowContent) const { return content_ + "/" + belowContent; }
    /// For the inputs of a job that calls into another stage.
    std::string codeOf(const std::string& folder) const { return code_.at(folder) + code_.at("core"); }
    const std::vector<Job>& jobs() const { return jobs_; }

private:
    std::string content_;
    CodeHashes code_;
    std::string stageCode_;
    std::vector<Job> jobs_;
};

}  // namespace pack
