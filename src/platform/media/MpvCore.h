// What every mpv instance of the media controls shares: a handle set up for a program's own use
// (no user configuration, scripts, key bindings or terminal output) with the options given, that
// never reaches out to the network: no site extraction, no network protocols, and every source it
// is about to open (a file loaded, or an entry that a playlist, an EDL file or a cue sheet names)
// is checked by its load hook and refused unless it is a local file.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct mpv_event;
struct mpv_handle;

using TMpvOptions = std::vector<std::pair<const char*, std::string>>;

// A started mpv handle with Options set before it starts; options whose value is empty are
// left at mpv's defaults. Raises Exception when mpv cannot be started.
mpv_handle* NewMpv(const TMpvOptions& Options);

// Answers the load hook: every event of a handle NewMpv made must pass through here, or loading
// waits for ever. A local file (an absolute path or a file:/// URL) goes on; any other source is refused, so that
// its loading fails. Returns the refused source; empty for a local file or any other event.
std::string AnswerLoadHook(mpv_handle* Mpv, const mpv_event& Event);

// A source other than a local file that the local file FileName names, when it is one of the
// kinds whose parts mpv opens itself, past the load hook: an EDL file ("# mpv EDL" first) or a
// cue sheet (a FILE line). Empty when there is none (or FileName is of another kind).
std::string ForeignReference(const std::string& FileName);
