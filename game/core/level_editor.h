#pragma once
// The level-editor saver. No screen reaches it yet; it waits for the level editor. It runs in the
// caller's scope. (The two store hooks are in store_hooks.h.)
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/base/log.h"

namespace quorvel {

// A creation's save name may only name one folder inside "LevelEditor/": not empty, no path
// separator, no drive colon, no NUL and no "..".
bool isSafeLevelEditorName(std::string_view name);

// Writes the creation's four files under saveArea/LevelEditor/<name>/ (deleting old ones first).
// A bad name or a failed write is logged and answers false.
bool writeLevelEditorFiles(const std::filesystem::path& saveArea, std::string_view name, engine::Log& log);

// Saves the creation named by the global "LevelEditorSaveName" in the save area, then sets the
// caller's timer 0 to 10 frames. A name that fails the check, or a failed write, leaves the timer.
void Scr_LevelEditor_Saving(engine::Instance& caller);

}  // namespace quorvel
