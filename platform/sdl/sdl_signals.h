// How the saver's process ends on a signal: SIGINT, SIGTERM and SIGHUP become SDL's quit event,
// which the event loop turns into a close, so that the screen is given back the usual way.
#pragma once

namespace platform {

// To be called before SDL_Init, which hooks SIGINT and SIGTERM only where they have their
// default action.
void RouteTerminationSignalsToQuit();

}  // namespace platform
