#pragma once

#include "tools/skingen/SkinOutput.h"

// The sound effects (WAV) and the background tune "default" (MIDI).
void DrawSounds(SkinOutput& out);
// The voice phrases spoken by espeak-ng, female and male, encoded as OGG.
void SpeakVoices(SkinOutput& out, const std::filesystem::path& work);
