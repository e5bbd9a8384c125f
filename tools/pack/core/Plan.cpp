/*
 * Gathers the jobs of all stages, each under a key hashed from code and inputs.
 */
#include "core/Plan.h"

#include <filesystem>

#include "core/Files.h"

namespace pack {

Plan::Plan(std::string content, CodeHashes code) : content_(std::move(content)), code_(std::move(code)) {
    if (!std::filesystem::is_directory(content_)) throw Error({content_}, "there is no such folder");
}

void Plan::addStage(const std::string& folder, void (*stage)(Plan&)) {
    // Must precede the call, as add() mixes it into the key of each job.
    stageCode_ = codeOf(folder);
    stage(*this);
}

void Plan::add(const Location& where, const std::string& inputs, std::function<void(Output&)> run) {
    jobs_.push_back({where, hashOf(stageCode_ + inputs), std::move(run)});
}

}  // namespace pack
