// The simulated USB reader: a capture's events in the order and with the
// sample numbers the enrolment window relies on, templates that match
// exactly when made from equal sample data, and images saved as JPEG.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SimulatedReader.h"
#include "support/TempDir.h"

using namespace marvek;
using namespace marvek::zkfp;

namespace {

// One callback as it arrived, with the reader's index and capture state at that very moment.
struct Event {
  std::string kind;
  int enrollIndex;
  bool registering;
};

// The handlers capture this, so a Recorder must not be copied or moved once built, and it has to
// outlive any event its reader fires.
struct Recorder {
  explicit Recorder(SimulatedReader& r) : reader(r) {
    // The index and capture state are read inside the handler because they change as the capture
    // goes on; read afterwards they would show only the final values.
    r.OnImageReceived = [this](bool valid) { events.push_back({valid ? "image" : "bad image", reader.EnrollIndex(), reader.IsRegister()}); };
    r.OnFeatureInfo = [this](int q) { events.push_back({"sample " + std::to_string(q), reader.EnrollIndex(), reader.IsRegister()}); };
    r.OnEnroll = [this](bool made, const std::string&) { events.push_back({made ? "enrolled" : "failed", reader.EnrollIndex(), reader.IsRegister()}); };
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Event& e : events) kinds.push_back(e.kind);
    return kinds;
  }
  SimulatedReader& reader;
  std::vector<Event> events;
};

TEST(SimulatedReader, ACaptureCountsItsSamplesDownAndEndsWithTheEnrolment) {
  SimulatedReader reader;
  Recorder rec(reader);
  ASSERT_EQ(reader.InitEngine(), kEngineReady);
  reader.BeginEnroll();
  EXPECT_TRUE(reader.IsRegister());
  for (int i = 0; i < 3; ++i) reader.PlaceFinger("pulgar");
  EXPECT_EQ(rec.Kinds(), (std::vector<std::string>{"image", "sample 0", "image", "sample 0", "image", "sample 0",
                                                    "enrolled"}));
  // An image and its sample share one number, and the countdown moves on only after the sample
  // event. The enrolment event still sees 1 and an open capture, which closes once that handler
  // has returned.
  const std::vector<int> indexes{3, 3, 2, 2, 1, 1, 1};
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    EXPECT_EQ(rec.events[i].enrollIndex, indexes[i]) << i;
    EXPECT_TRUE(rec.events[i].registering) << i;
  }
  EXPECT_FALSE(reader.IsRegister());
  // The argument picks the template format: "9" and "10" both come from the same capture, while
  // "11" yields an empty string.
  EXPECT_EQ(reader.GetTemplateAsStringEx("9"), SimulatedTemplate("9", "pulgar"));
  EXPECT_EQ(reader.GetTemplateAsStringEx("10"), SimulatedTemplate("10", "pulgar"));
  EXPECT_EQ(reader.GetTemplateAsStringEx("11"), "");

  // Samples of two fingers make no template; a finger outside a capture only gives its image.
  rec.events.clear();
  // The first capture left a template behind, so the empty result below also shows that a failed
  // capture does not leave the old one readable.
  reader.BeginEnroll();
  for (const char* sample : {"pulgar", "indice", "pulgar"}) reader.PlaceFinger(sample);
  EXPECT_EQ(rec.Kinds().back(), "failed");
  EXPECT_EQ(reader.GetTemplateAsStringEx("9"), "");
  rec.events.clear();
  reader.PlaceFinger("pulgar");
  EXPECT_EQ(rec.Kinds(), std::vector<std::string>{"image"});
}

TEST(SimulatedReader, BadSamplesCancelledCapturesAndAStoppedEngineMakeNoTemplate) {
  SimulatedReader reader;
  Recorder rec(reader);
  reader.BeginEnroll();  // the engine was never started
  reader.PlaceFinger("pulgar");
  EXPECT_FALSE(reader.IsRegister());
  EXPECT_TRUE(rec.events.empty());

  // Whatever the result, known constant or not, InitEngine hands it back and the engine stays
  // stopped.
  for (const int result : {kDriverNotLoaded, kNoSensor, kWrongDevice, 7}) {
    reader.SetInitResult(result);
    EXPECT_EQ(reader.InitEngine(), result);
    EXPECT_FALSE(reader.EngineStarted());
  }
  reader.SetInitResult(kEngineReady);
  reader.InitEngine();
  reader.BeginEnroll();
  reader.PlaceFinger("pulgar", 1);  // a bad sample is not counted
  EXPECT_EQ(reader.EnrollIndex(), 3);
  reader.PlaceFinger("pulgar");
  // One good sample was counted before the cancel. The two that follow would complete the three if
  // that count were kept, but they raise plain image events and make no template.
  reader.CancelEnroll();
  reader.PlaceFinger("pulgar");
  reader.PlaceFinger("pulgar");
  EXPECT_EQ(rec.Kinds().back(), "image");
  EXPECT_EQ(reader.GetTemplateAsStringEx("9"), "");
  // Four failed starts plus the one that worked: failed calls are counted too.
  EXPECT_EQ(reader.InitCount(), 5);
}

TEST(SimulatedReader, TemplatesMatchExactlyWhenMadeFromEqualSamples) {
  SimulatedReader reader;
  // Starts true so that the first check proves the call itself sets it to false.
  bool changed = true;
  const struct {
    std::string reg, ver;
    bool match;
  } cases[] = {
      {SimulatedTemplate("9", "pulgar"), SimulatedTemplate("9", "pulgar"), true},
      {SimulatedTemplate("9", "pulgar"), SimulatedTemplate("10", "pulgar"), true},
      {SimulatedTemplate("10", "pulgar"), SimulatedTemplate("10", "pulgar "), false},
      {SimulatedTemplate("9", "pulgar"), SimulatedTemplate("9", "indice"), false},
      {"plantilla de otro lector", SimulatedTemplate("9", "pulgar"), false},
      {"", "", false},
  };
  // Templates of formats "9" and "10" match each other when the sample is equal, yet one trailing
  // space in the sample is enough to part them. Two empty strings are equal but still do not
  // match.
  for (const auto& c : cases) {
    EXPECT_EQ(reader.VerFingerFromStr(c.reg, c.ver, false, changed), c.match) << c.reg << " / " << c.ver;
    EXPECT_FALSE(changed);
  }
}

TEST(SimulatedReader, TheLastImageIsSavedAsJpegAndDiffersByFinger) {
  test::TempDir dir;
  SimulatedReader reader;
  reader.InitEngine();
  EXPECT_FALSE(reader.SaveJPG(dir.File("nada.jpg")));  // no image yet
  // No capture is open here: the image of a finger placed outside one can be saved too.
  reader.PlaceFinger("pulgar");
  ASSERT_TRUE(reader.SaveJPG(dir.File("pulgar.jpg")));
  std::ifstream in(dir.File("pulgar.jpg"), std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Guards the indexing from the end below, which would wrap around on an empty file.
  ASSERT_GT(bytes.size(), 4u);
  // A JPEG stream opens with the marker FF D8 and closes with FF D9, so these four checks also
  // catch a file cut short.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), SampleImage("pulgar"));
  EXPECT_NE(SampleImage("pulgar"), SampleImage("meñique"));
  // An image is available by now, so this failure comes from the missing folder, which SaveJPG
  // does not create.
  EXPECT_FALSE(reader.SaveJPG(dir.File("no/existe/pulgar.jpg")));
}

}  // namespace
