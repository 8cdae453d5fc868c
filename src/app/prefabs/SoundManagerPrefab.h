#pragma once
// The run's sound manager with the game's own sound set from content/audio:
// menu and gameplay music, jingles, clicks and the course effects.
class SoundManager;

// Builds it (inside a build); it keeps itself across scene loads.
SoundManager* CreateSoundManager();
