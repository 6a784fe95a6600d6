// What every mpv instance of the media controls shares: a handle set up for a program's own use
// (no user configuration, scripts, key bindings or terminal output) with the options given.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct mpv_handle;

using TMpvOptions = std::vector<std::pair<const char*, std::string>>;

// A started mpv handle with Options set before it starts; options whose value is empty are
// left at mpv's defaults. Raises Exception when mpv cannot be started.
mpv_handle* NewMpv(const TMpvOptions& Options);
