#pragma once

#include <memory>

#include "core/Object.h"

/// Destroys every Singleton, the youngest first, so that one process can start the game several times over.
void destroySingletons();

namespace singletons {
void enrol(void (*destroy)());
}

/// The one T of the game, built on first use: `class ShareClass : public Singleton<ShareClass>`.
template <class T>
class Singleton {
public:
    static T* getInstance() {
        std::unique_ptr<T>& instance = slot();
        if (!instance) {
            instance = std::make_unique<T>();
            singletons::enrol(&destroyInstance);
        }
        return instance.get();
    }
    /// The next use builds a new one.
    static void destroyInstance() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() { return engine::immortal<std::unique_ptr<T>>(); }
};
