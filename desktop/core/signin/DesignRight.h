// The right to replace or remove a report design shared by every
// workstation (design, back to the built-in design, design from a file).
#pragma once

namespace marvek {

class MainState;

// The company data right, which governs what the installation shares.
inline constexpr int kDerechoDisenos = 54;

// True when the signed-in operator holds the right; otherwise an error box says so.
bool PuedeCambiarDisenos(const MainState& state);

}  // namespace marvek
