/*
 * Plays a fingerprint reader in memory. PlaceFinger draws an image from the sample data and, while
 * a capture runs, passes the data to Sample, which gathers good samples until the countdown ends
 * and then compares them. Equal samples leave their data in enrolled_, from which
 * GetTemplateAsStringEx makes the text for either algorithm. BeginEnroll and PlaceFinger do
 * nothing until InitEngine has answered kEngineReady.
 */
#include "SimulatedReader.h"

#include <jpeglib.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "Base64Codec.h"

namespace marvek::zkfp {
namespace {

constexpr const char* kPrefix = "SIMFP";
constexpr int kSide = 64;

}  // namespace

std::string SimulatedTemplate(const std::string& algorithm, const std::string& sample) {
  return kPrefix + algorithm + ":" + Base64Encode(sample);
}

// Undoes SimulatedTemplate: for "SIMFP10:" plus Base64 text, it skips the algorithm and decodes
// what follows the first colon. Foreign or damaged text gives nullopt instead of an exception.
std::optional<std::string> SampleOfTemplate(const std::string& templ) {
  if (templ.rfind(kPrefix, 0) != 0) return std::nullopt;
  const auto colon = templ.find(':');
  if (colon == std::string::npos) return std::nullopt;
  try {
    return Base64Decode(std::string_view(templ).substr(colon + 1));
  } catch (const Base64Error&) {
    return std::nullopt;
  }
}

std::vector<std::uint8_t> SampleImage(const std::string& sample) {
  // Ridges whose spacing and slant follow the data, so that fingers look apart.
  const std::size_t seed = std::hash<std::string>{}(sample);
  // Spacing falls in 3 to 7 and slant in -3 to 3; a seed of 1000 gives spacing 3 and slant 0 (1000
  // >> 8 is 3). Different data can still share a pattern.
  const int spacing = 3 + static_cast<int>(seed % 5), slant = static_cast<int>((seed >> 8) % 7) - 3;
  std::vector<JSAMPLE> pixels(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      pixels[y * kSide + x] = ((x + y * slant / 3) / spacing) % 2 == 0 ? 40 : 220;

  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  // The error manager must be in place before jpeg_create_compress, which reports its own failures
  // through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the memory itself and leaves it to the caller to
  // free; buffer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so that is set first.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &pixels[cinfo.next_scanline * kSide];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

SimulatedReader::SimulatedReader(SimulatedIdentity identity, int initResult)
    : identity_(std::move(identity)), initResult_(initResult) {}

int SimulatedReader::InitEngine() {
  ++initCount_;
  enrolling_ = false;
  started_ = initResult_ == kEngineReady;
  return initResult_;
}

void SimulatedReader::EndEngine() {
  started_ = false;
  enrolling_ = false;
}

void SimulatedReader::BeginEnroll() {
  if (!started_) return;
  enrolling_ = true;
  // Counts down once per good sample: with EnrollCount 3 it reads 3, 2, 1, and the sample that
  // finds 1 completes the capture.
  enrollIndex_ = EnrollCount;
  samples_.clear();
  enrolled_.clear();
}

void SimulatedReader::CancelEnroll() { enrolling_ = false; }

std::string SimulatedReader::GetTemplateAsStringEx(const std::string& fpEngineVersion) {
  if (enrolled_.empty() || (fpEngineVersion != "9" && fpEngineVersion != "10")) return {};
  return SimulatedTemplate(fpEngineVersion, enrolled_);
}

bool SimulatedReader::VerFingerFromStr(const std::string& regTemplate, const std::string& verTemplate, bool,
                                       bool& regFeatureChanged) {
  regFeatureChanged = false;
  // The algorithm takes no part, so a "9" and a "10" template of equal data match; an unreadable
  // template matches nothing, not even itself.
  const auto reg = SampleOfTemplate(regTemplate), ver = SampleOfTemplate(verTemplate);
  return reg && ver && *reg == *ver;
}

bool SimulatedReader::SaveJPG(const std::string& fileName) {
  if (image_.empty()) return false;
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image_.data()), static_cast<std::streamsize>(image_.size()));
  return static_cast<bool>(out);
}

void SimulatedReader::PlaceFinger(const std::string& sample, int quality) {
  if (!started_) return;
  image_ = SampleImage(sample);
  if (OnImageReceived) OnImageReceived(true);
  // Tested after the image event, so a handler that begins or cancels a capture decides whether
  // this placement counts.
  if (enrolling_) Sample(sample, quality);
}

void SimulatedReader::Sample(const std::string& sample, int quality) {
  if (OnFeatureInfo) OnFeatureInfo(quality);
  // The window may have cancelled the capture while it handled the sample.
  if (!enrolling_ || quality != 0) return;
  samples_.push_back(sample);
  if (enrollIndex_ > 1) {
    --enrollIndex_;
    return;
  }
  bool equal = true;
  for (const std::string& s : samples_) equal = equal && s == samples_.front();
  // Differing samples leave this empty, and GetTemplateAsStringEx then returns no text.
  enrolled_ = equal ? samples_.front() : std::string();
  // The capture stays registered until the result has been handed over.
  if (OnEnroll) OnEnroll(equal, equal ? SimulatedTemplate("10", enrolled_) : std::string());
  enrolling_ = false;
}

}  // namespace marvek::zkfp
