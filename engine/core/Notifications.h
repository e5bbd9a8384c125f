#pragma once

#include <string_view>

#include "core/Callback.h"

/// Named events. A post calls its observers at once, in the order they came; they may come and go meanwhile.
/// Observers are not owned, and one that has gone is skipped.
namespace engine::Notifications {

/// The callback's target is the observer. Observing the same name again changes nothing.
void observe(std::string_view name, Callback<void(Object* payload)> callback);
void remove(const Object* observer, std::string_view name);
void removeObserver(const Object* observer);
void removeAll();

void post(std::string_view name, Object* payload = nullptr);

}  // namespace engine::Notifications
