// The X server's exposures of the window: parts of it whose pixels are gone and must be drawn
// again. freeglut only asks for a redisplay then, which the presenter cannot tell apart from a
// frame of its own; this tells it. Window thread only.
#pragma once

// Starts watching the current GL context's window.
void XWatchExposures();

// Whether an exposure was read from the connection since the last call.
bool XTakeExposure();
