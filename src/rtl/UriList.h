// File names in URIs: "text/uri-list" data and the file managers' markers of copied files.
// File names are bytes: they are percent-encoded byte for byte and decoded back to the same
// bytes, whatever their encoding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Path with every byte except letters, digits, "-._~" and "/" percent-encoded.
std::string PercentEncodePath(std::string_view Path);
// "file://" and the encoded Path.
std::string FileUriOf(std::string_view Path);
// The local path a URI names, or empty when it is not one this program accepts: the "file"
// scheme, an empty or "localhost" host, well-formed escapes, no query or fragment, and an
// absolute path without NUL bytes and without "." or ".." segments.
std::string PathOfFileUri(std::string_view Uri);

// A text/uri-list of Paths: one URI a line, each ended by CR LF.
std::string MakeUriList(const std::vector<std::string>& Paths);
// The local paths of a text/uri-list, in order; comment lines and refused URIs are skipped.
std::vector<std::string> ParseUriList(std::string_view Data);

// The GNOME marker of copied or cut files: "copy" or "cut", then one URI a line.
std::string MakeCopiedFilesMarker(const std::vector<std::string>& Paths, bool Cut);
// Reads such a marker; false when its first line is neither "copy" nor "cut".
bool ParseCopiedFilesMarker(std::string_view Data, std::vector<std::string>& Paths, bool& Cut);
