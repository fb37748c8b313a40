// The game's logo: a little train on a loop of track behind the name in bold outlined letters.
#pragma once

#include "platform/texture_library.h"

// The texture name the logo is registered under.
inline constexpr const char* kLogoTexture = "logo";

// The logo painted into a `width` x `height` image (best at 2:1), transparent around it.
engine::TextureImage PaintLogo(int width, int height);

// Registers the logo with the texture library; safe to call more than once.
void RegisterLogo();
