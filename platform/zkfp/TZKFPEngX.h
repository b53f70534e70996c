// TZKFPEngX: the USB fingerprint reader as the USB enrolment window drives
// it: the engine started and ended, a capture of EnrollCount samples of one
// finger reported by events, the finished finger's templates as text, the
// last image saved as JPEG, and the one-to-one comparison of two templates.
// Events are called on the thread that drives the reader.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace marvek::zkfp {

// What InitEngine answers.
inline constexpr int kEngineReady = 0;
inline constexpr int kDriverNotLoaded = 1;
inline constexpr int kNoSensor = 2;
inline constexpr int kWrongDevice = 3;

class TZKFPEngX {
public:
  virtual ~TZKFPEngX() = default;

  // Settings made before the engine starts.
  int EnrollCount = 3;  // samples per capture
  int SensorIndex = 0;  // which attached reader
  int Threshold = 10;
  int OneToOneThreshold = 10;
  bool ForceSecondMatch = false;
  bool AutoIdentify = false;
  bool IsImageChange = false;

  virtual int InitEngine() = 0;
  virtual void EndEngine() = 0;
  virtual void BeginEnroll() = 0;
  virtual void CancelEnroll() = 0;
  // The finger just enrolled as template text of the algorithm "9" or "10"; empty when none.
  virtual std::string GetTemplateAsStringEx(const std::string& fpEngineVersion) = 0;
  // True when both templates are of the same finger.
  virtual bool VerFingerFromStr(const std::string& regTemplate, const std::string& verTemplate, bool doLearning,
                                bool& regFeatureChanged) = 0;
  // Writes the last image to the file as JPEG; false when there is none or the file can't be written.
  virtual bool SaveJPG(const std::string& fileName) = 0;

  virtual std::string SensorSN() const = 0;
  virtual std::string ProduceName() const = 0;
  virtual std::string FPEngineVersion() const = 0;
  virtual bool IsRegister() const = 0;  // a capture is in progress
  virtual int EnrollIndex() const = 0;  // EnrollCount at the first sample of a capture, down to 1 at the last

  std::function<void(int quality)> OnFeatureInfo;    // after each sample: 0 good
  std::function<void(bool valid)> OnImageReceived;   // after each image
  std::function<void(bool made, const std::string& templ)> OnEnroll;  // after the last sample
};

using ReaderFactory = std::function<std::unique_ptr<TZKFPEngX>()>;

// The reader of this build: the simulated one unless another factory is set.
std::unique_ptr<TZKFPEngX> NewZKFPEngX();
void SetReaderFactory(ReaderFactory factory);

}  // namespace marvek::zkfp
