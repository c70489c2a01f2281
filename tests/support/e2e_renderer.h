#pragma once
// Which SDL renderer a window test's child process drew with, taken from the window's start-up
// line in its log ("ENGINE: SDL 2.x.y, drawing with NAME") and written beside its picture, so the
// parent can tell a picture of the GL path from one of the software fallback.
#include <fstream>
#include <string>

#include "engine/base/log.h"

namespace testing_support {

// The renderer's name; empty when the log has no start-up line.
inline std::string rendererName(const engine::Log& log) {
  const std::string marker = "drawing with ";
  for (const std::string& line : log.lines())
    if (line.rfind("ENGINE: SDL ", 0) == 0)
      if (const auto at = line.find(marker); at != std::string::npos) return line.substr(at + marker.size());
  return {};
}

inline void writeRendererName(const engine::Log& log, const std::string& path) {
  std::ofstream(path) << rendererName(log);
}

// SDL's GL renderers ("opengl", "opengles2"), the ones a graphics card (or Mesa) drives.
inline bool isGlRenderer(const std::string& name) { return name.rfind("opengl", 0) == 0; }

}  // namespace testing_support
