#pragma once

// The largest scale the Wayland compositor at `display` (a WAYLAND_DISPLAY
// setting) gives any of its outputs: 1 on an unscaled desktop, 2 where it
// draws every client pixel as two (a fractional scale counts as the next
// whole one, as the compositor reports it). 0 where no compositor answers.
int WaylandOutputScale(const char* display);
