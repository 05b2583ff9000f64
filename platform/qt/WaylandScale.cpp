/*
 * Connects to the compositor as a client of its own, gathers the scales its outputs announce and
 * disconnects again. The registry listener binds the outputs and the output listener keeps the
 * largest scale. Both write to the one Outputs on WaylandOutputScale's stack, and run only inside
 * its round trips.
 */
#include "WaylandScale.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>

namespace {

struct Outputs {
    std::vector<wl_output*> bound;
    // Stands when no output sends a scale, as when all are older than version 2.
    int scale = 1;
};

void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t) {}
void OnMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void OnDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, int32_t factor) {
    auto* outputs = static_cast<Outputs*>(data);
    outputs->scale = std::max(outputs->scale, static_cast<int>(factor));
}
// The null entries are the name and description events, which start at version 4: binding that
// version needs handlers here, as libwayland aborts on a null one.
const wl_output_listener outputListener = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    if (std::strcmp(interface, wl_output_interface.name) != 0 || version < 2) return;
    auto* outputs = static_cast<Outputs*>(data);
    // Version 2 is the first with the scale, and has no events after it.
    auto* output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(output, &outputListener, outputs);
    outputs->bound.push_back(output);
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};

} // namespace

int WaylandOutputScale(const char* display) {
    wl_display* connection = wl_display_connect(display);
    if (!connection) return 0;
    Outputs outputs;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &registryListener, &outputs);
    // The first round trip brings the outputs, the second their scales.
    const bool answered =
        wl_display_roundtrip(connection) >= 0 && wl_display_roundtrip(connection) >= 0;
    for (wl_output* output : outputs.bound)
        wl_output_destroy(output);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    // A failed round trip gives 0, even where some scales had already come.
    return answered ? outputs.scale : 0;
}
