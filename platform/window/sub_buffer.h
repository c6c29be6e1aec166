// Sending part of the back buffer to the window without a swap (GLX_MESA_copy_sub_buffer),
// kept apart from the rest of the backend because the X headers clash with the platform's names.
#pragma once

// Whether the current GL context can copy part of its back buffer to the window.
bool SubBufferCopyAvailable();
// Copies the rectangle (x, y from the bottom-left, in window pixels) to the window. False, and
// nothing shown, when the window on the server is not of the given size or the copy failed.
bool CopySubBufferToWindow(int x, int y, int width, int height, int windowWidth, int windowHeight);
