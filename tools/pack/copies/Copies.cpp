#include "copies/Copies.h"

#include "core/Files.h"

namespace pack {

void planCopies(Plan& plan) {
    for (const char* folder : {"layouts/", "tutorial/"}) {
        const std::string root = plan.path(folder);
        for (const auto& source : listFiles(root)) {
            const std::string path = source.substr(root.size()), bytes = readFile(source);
            plan.add({source}, path + '\n' + bytes, [=](Output& output) { output.addFile(path, bytes); });
        }
    }
}

}  // namespace pack
