#pragma once

namespace r10 {

// Qt's own messages in a program of ours (r10ph, r10host): debug and information never, warnings
// only with R10_DEBUG set (as Qt words them they tell a user nothing, and some come at every start,
// such as "XDG_RUNTIME_DIR not set"), the rest on standard error as "Aviso interno (Qt): …".
// Installed before the application object is made. Not for the module: the host owns the process.
void routeQtMessages();

} // namespace r10
