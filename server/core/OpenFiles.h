#pragma once

namespace server {

/// The process's soft limit on open files as it stands now; INT_MAX if there is none. Every connection takes one.
int openFileLimit();

}  // namespace server
