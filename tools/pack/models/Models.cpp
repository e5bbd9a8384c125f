/*
 * Plans one job per product statement, with the statement's fingerprint as input; the job writes
 * either a ground or the clips and pictures it interprets.
 */
#include "models/Models.h"

#include "models/ClipWriter.h"
#include "models/Ground.h"
#include "models/Interpreter.h"

namespace pack {

void planModels(Plan& plan) {
    using namespace models;
    const auto library = Library::load(plan.path("models"));
    for (const Line& product : library->products()) {
        // `product` refers into the library, so the job holds the shared pointer to keep it alive.
        plan.add(product.where, library->fingerprint(product), [library, &product](Output& output) {
            if (product.word(0) == "ground") return writeGround(product, *library, output);
            Interpreter interpreter(*library);
            interpreter.produce(product);
            for (const ClipFile& file : interpreter.clipFiles()) writeClipFile(file, output);
            for (const Picture& picture : interpreter.pictures()) writePicture(picture, output);
        });
    }
}

}  // namespace pack
