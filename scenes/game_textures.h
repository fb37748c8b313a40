// The game's textures by name (track, gates, particles, UI icons), registered with the texture library.
#pragma once

// Safe to call more than once.
void RegisterGameTextures();
