#include "game/core/store_hooks.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/files.h"
#include "engine/gfx/display.h"
#include "engine/gfx/renderer.h"
#include "engine/services/services.h"
#include "game/core/globals.h"

namespace quorvel {

void Scr_Steam_Screenshot(engine::World& w) {
  if (!engine::services::of(w).store().screenshotRequested()) return;
  auto& display = w.ext<engine::gfx::Display>();
  const std::string file = engine::files::join(globals(w).saveDir, kStoreScreenshotFile);
  const int width = display.windowWidth, height = display.windowHeight;
  // The store reads the file when it is handed over, so that waits until the picture is on disk.
  display.requestScreenshot(file, [&w, file, width, height](bool saved) {
    if (!saved) {
      w.log().error("store.screenshot_failed", "STORE: the screenshot could not be saved to " + file + "; nothing sent");
      return;
    }
    engine::services::of(w).store().sendScreenshot(file, width, height);
  });
}

namespace {

// The downloaded file's name comes from outside: a name with control characters, or one that
// is not a regular file (a folder, a device, nothing), is no picture of ours.
bool isPlainFile(const std::string& path) {
  if (path.empty()) return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec) && !ec;
}

// The name as it may stand in a log line: control characters shown as "?".
std::string printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

}  // namespace

void Scr_Steam_Async_GetPicPreview(engine::World& w, PreviewCaller caller, const engine::AsyncEvent& e) {
  if (e.type != engine::services::kStoreEvent || e.data.stringOr("event", "") != "preview") return;
  const auto id = e.data.number("id");
  if (!id || *id != caller.steam_get || e.data.numberOr("result", 0) != 1) return;

  engine::gfx::SpriteBank& bank = w.gfx().bank();
  if (caller.preview_sprite != engine::kNoSprite && !bank.removeFileSprite(w.assets(), caller.preview_sprite) &&
      w.assets().spriteDef(caller.preview_sprite))
    w.log().warning("store.preview_is_content", "STORE: the preview sprite " + w.assets().spriteName(caller.preview_sprite) +
                  " is declared content; it is no longer the preview but is kept");
  caller.preview_sprite = engine::kNoSprite;

  const auto path = e.data.string("path");
  if (!path || !isPlainFile(*path)) {
    w.log().warning("store.preview_unreadable", "STORE: the preview download names no readable file (\"" + printable(path.value_or("")) +
                  "\"); no preview shown");
    return;
  }
  caller.preview_sprite = bank.addFromFile(w.assets(), *path, 0, 0);
  if (caller.preview_sprite == engine::kNoSprite) w.log().warning("store.preview_not_a_picture", "STORE: the preview " + *path + " is not a picture; no preview shown");
}

}  // namespace quorvel
