/*
 * Produces repeatable template bytes for a user and finger and keeps the queue of cards held to
 * the reader. EnrolFace stores a face beside the fingerprints in state.templates, told apart by
 * finger number 50; PresentCard fills state.presentedCards and TakeCardEvents empties it.
 */
#include "EnrolmentSide.h"

#include <algorithm>

#include "ZkProtocol.h"

namespace marvek::zkem::emulator {
namespace {

// A header as templates carry one (a marker and the size), then a body that
// depends on the user and the finger.
Bytes Sample(const std::string& enrollNumber, int finger, std::size_t size, std::uint8_t marker) {
  Bytes out{marker, 0x53, 0x53, 0x32};
  PutU16(out, static_cast<std::uint16_t>(size));
  // The seed comes from the enrol number and then the finger, so the same pair gives the same
  // bytes on each call.
  std::uint32_t seed = 2166136261u;
  for (char c : enrollNumber) seed = (seed ^ static_cast<std::uint8_t>(c)) * 16777619u;
  seed = (seed ^ static_cast<std::uint32_t>(finger)) * 16777619u;
  // The header already holds 6 bytes, so a size of 96 leaves 90 for the body.
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<std::uint8_t>(seed >> 16));
  }
  return out;
}

}  // namespace

Bytes SampleTemplate(const std::string& enrollNumber, int finger) { return Sample(enrollNumber, finger, 96, 0x4A); }

Bytes SampleFace(const std::string& enrollNumber) { return Sample(enrollNumber, kFaceTemplateIndex, 240, 0x46); }

void EnrolFace(TerminalState& state, const std::string& enrollNumber) {
  std::erase_if(state.templates, [&](const EmulatedTemplate& t) {
    return t.enrollNumber == enrollNumber && t.finger == kFaceTemplateIndex;
  });
  state.templates.push_back({enrollNumber, kFaceTemplateIndex, 1, SampleFace(enrollNumber)});
}

void PresentCard(TerminalState& state, std::uint32_t card) { state.presentedCards.push_back(card); }

std::vector<Bytes> TakeCardEvents(TerminalState& state, std::uint32_t eventMask) {
  std::vector<Bytes> events;
  // Cards stay queued until a caller with kHidNum in its mask takes them all at once.
  if (!(eventMask & event::kHidNum)) return events;
  for (std::uint32_t card : state.presentedCards) {
    Bytes data;
    PutU32(data, card);
    events.push_back(std::move(data));
  }
  state.presentedCards.clear();
  return events;
}

}  // namespace marvek::zkem::emulator
