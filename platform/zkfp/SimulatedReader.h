// A simulated USB fingerprint reader behind TZKFPEngX. A finger is placed on
// it as sample data (any bytes standing for one physical finger): each
// placement makes an image, drawn from the data, and during a capture one
// sample. Templates carry the sample data, so that two templates match
// exactly when they were made from equal data, whatever their algorithm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TZKFPEngX.h"

namespace marvek::zkfp {

struct SimulatedIdentity {
  std::string sensorSN = "SIM0000001";
  std::string produceName = "Lector simulado";
  std::string engineVersion = "10";
};

class SimulatedReader : public TZKFPEngX {
public:
  explicit SimulatedReader(SimulatedIdentity identity = {}, int initResult = kEngineReady);

  int InitEngine() override;
  void EndEngine() override;
  void BeginEnroll() override;
  void CancelEnroll() override;
  std::string GetTemplateAsStringEx(const std::string& fpEngineVersion) override;
  bool VerFingerFromStr(const std::string& regTemplate, const std::string& verTemplate, bool doLearning,
                        bool& regFeatureChanged) override;
  bool SaveJPG(const std::string& fileName) override;
  std::string SensorSN() const override { return identity_.sensorSN; }
  std::string ProduceName() const override { return identity_.produceName; }
  std::string FPEngineVersion() const override { return identity_.engineVersion; }
  bool IsRegister() const override { return enrolling_; }
  int EnrollIndex() const override { return enrollIndex_; }

  // One finger on the sensor: the image event, then (while capturing) the
  // sample with that quality and, after the last good one, the enrolment
  // (made when every sample of the capture had equal data). Nothing happens
  // while the engine is not started.
  void PlaceFinger(const std::string& sample, int quality = 0);

  void SetInitResult(int result) { initResult_ = result; }
  bool EngineStarted() const { return started_; }
  int InitCount() const { return initCount_; }

private:
  void Sample(const std::string& sample, int quality);

  SimulatedIdentity identity_;
  int initResult_;
  int initCount_ = 0;
  bool started_ = false;
  bool enrolling_ = false;
  int enrollIndex_ = 0;
  std::vector<std::string> samples_;
  std::string enrolled_;  // the sample data of the last finished capture
  std::vector<std::uint8_t> image_;
};

// The template text the simulated reader makes of sample data; the sample data of such a text.
std::string SimulatedTemplate(const std::string& algorithm, const std::string& sample);
std::optional<std::string> SampleOfTemplate(const std::string& templ);
// A small grey JPEG image drawn from the data.
std::vector<std::uint8_t> SampleImage(const std::string& sample);

}  // namespace marvek::zkfp
