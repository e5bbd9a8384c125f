#include "Stages.h"

#include "copies/Copies.h"

namespace pack {

Plan planPackage(const std::string& content) {
    Plan plan(content, codeHashes());
    plan.addStage("copies", planCopies);

    return plan;
}

}  // namespace pack
