#pragma once
// The game's sound effects, synthesised in code: mono 16-bit at 44 100 Hz,
// each of its exact length.
#include <cstdint>
#include <vector>

constexpr int SoundRate = 44100;

using Samples = std::vector<std::int16_t>;

Samples SynthBounce();   // a boing
Samples SynthNoPaint();  // a falling buzz
Samples SynthPaint();    // a paint splash
Samples SynthScream();   // a cartoon scream
Samples SynthSpeed();    // a whoosh
Samples SynthThud();     // a thud
Samples SynthClick();    // a click
Samples SynthTada();     // a short fanfare
