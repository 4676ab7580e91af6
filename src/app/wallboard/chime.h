// The wallboard chime: a short sound played when a new caller starts waiting.
#pragma once
#include <vector>

// The chime as the bytes of a complete WAV file (mono, 16-bit samples, 36,646 bytes).
std::vector<unsigned char> build_chime_wav();
