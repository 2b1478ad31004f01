// A folder of whole files the game keeps for itself (the runs beside the
// score table): made when it is missing, listed, and its files written whole
// or removed. Nothing here follows a link at a file's own name: a link there
// is replaced or removed itself, never the file it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// Makes the folder (not the ones above it) when it is not there; false with
// why when it cannot, or when something other than a folder has its name.
bool MakeFolder(const std::string& path, std::string& why);

// The names in the folder, without . and ..; a folder that is not there holds
// none. False with why when it cannot be read.
bool FolderEntries(const std::string& path, std::vector<std::string>& names, std::string& why);

// bytes become the file at path, whole: they go to a temporary file beside it
// (named as FileReplacement names its own, and locked), are synced, and the
// file is renamed over path. A failed write leaves whatever path held.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& why);

// Removes the file at path; true when it is gone or was never there.
bool RemoveFile(const std::string& path, std::string& why);

}  // namespace kelvo
