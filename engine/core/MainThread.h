#pragma once

#include <functional>

namespace engine {

/// Runs the task at the start of the next frame, in the order posted. Any thread may call it.
void postToMainThread(std::function<void()> task);

/// Runs what was posted before this call. The director does so every frame.
void runPostedTasks();

}  // namespace engine
