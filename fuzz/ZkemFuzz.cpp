// The terminal protocol both ways: a frame prefix and a packet as either side
// receives it (the client from a terminal, the emulated terminal from a
// client), and every record decoder over the packet's data. What decodes is
// encoded again where the protocol has an encoder.
#include <cstddef>
#include <cstdint>

#include "ZkProtocol.h"
#include "ZkRecords.h"

using namespace marvek::zkem;

namespace {

void Records(const Bytes& data) {
  RecordsOfTable(data);
  for (const std::size_t size : {kAttSizeShort, kAttSizeNumeric, kAttSizeText})
    if (data.size() >= size) DecodeAttRecord(data.data(), size);
  AttRecordSize(data.size(), data.empty() ? 0 : data[0]);
  if (data.size() >= kOpLogSize) DecodeOpLogRecord(data.data());
  for (const std::size_t size : {kUserSizeMono, kUserSizeColour})
    if (data.size() >= size) DecodeUser(data.data(), size);
  DecodeTemplateTable(data);
  DecodeSingleTemplate(data);
  DecodeBulkUpload(data, false);
  DecodeBulkUpload(data, true);
  if (const auto event = DecodeEnrollEvent(data)) EncodeEnrollEvent(*event);
  DecodeTimeZone(data);
  if (const auto zones = DecodeGroupZones(data)) EncodeGroupZones(*zones);
  if (const auto zones = DecodeUserZones(data)) EncodeUserZones(*zones);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= kFramePrefixSize) FramePayloadLength(data);
  const Bytes payload(data, data + size);
  bool checksumOk = false;
  if (const auto packet = DecodePacket(payload, &checksumOk)) {
    EncodePacket(*packet);
    Records(packet->data);
  }
  Records(payload);
  return 0;
}
