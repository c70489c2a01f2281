#pragma once
// The two desktop-store hooks: the store's screenshot key and a downloaded workshop preview
// picture. No screen reaches them yet; they wait for the level editor.
#include "engine/base/assets.h"
#include "engine/core/world.h"

namespace quorvel {

// The file the store's screenshot goes to, in the save area.
inline constexpr const char* kStoreScreenshotFile = "Quorvel_Steam_Screenshot.png";

// Run once a frame: when the store reports that the player asked for a screenshot, asks the
// display for a picture of the screen in the save area and, once it is saved, hands the file
// with the window's size (at the time of the request) to the store. A picture that could not be
// saved is logged and not handed over.
void Scr_Steam_Screenshot(engine::World& w);

// What the preview hook reads and writes of its caller: the id of its pending preview download
// and the sprite that shows the preview (kNoSprite for none).
struct PreviewCaller {
  double& steam_get;
  engine::SpriteId& preview_sprite;
};

// Run from the caller's async event with that event: when it is the store's answer that the
// caller's pending preview download finished, deletes the caller's preview sprite and loads a new
// one from the downloaded picture (origin at the top-left, pixels as they are). The downloaded
// file's name is the store's: it must name a regular file, and it is only read as a picture. A
// name that is not one, or a file that is not a readable picture, is logged and leaves no sprite.
// Every other event is ignored.
void Scr_Steam_Async_GetPicPreview(engine::World& w, PreviewCaller caller, const engine::AsyncEvent& e);

// The same for any caller with the fields `steam_get` and `preview_sprite`.
template <class Caller>
void Scr_Steam_Async_GetPicPreview(Caller& caller, const engine::AsyncEvent& e) {
  Scr_Steam_Async_GetPicPreview(caller.world(), PreviewCaller{caller.steam_get, caller.preview_sprite}, e);
}

}  // namespace quorvel
