// The terminal's side of an enrolment as the emulator plays it: the
// templates a capture produces and the face a person enrolled at the
// terminal leaves (fixed bytes per user and finger, so that tests can tell
// them apart), and cards held to the reader, reported as events to the
// clients that asked for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TerminalState.h"

namespace marvek::zkem::emulator {

inline constexpr int kFaceTemplateIndex = 50;

// The template a capture of the user's finger produces.
Bytes SampleTemplate(const std::string& enrollNumber, int finger);
// The face template of the user, as if enrolled at the terminal itself.
Bytes SampleFace(const std::string& enrollNumber);
// Stores the user's face template on the terminal.
void EnrolFace(TerminalState& state, const std::string& enrollNumber);

// A card held to the reader: reported to the next client that listens for card events.
void PresentCard(TerminalState& state, std::uint32_t card);
// The card events due, taken from the state (none while nobody listens).
std::vector<Bytes> TakeCardEvents(TerminalState& state, std::uint32_t eventMask);

}  // namespace marvek::zkem::emulator
