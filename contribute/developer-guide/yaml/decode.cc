/*
 * Wires an event stream over the text to a decoder that fills the record.
 */
#include "yaml/decode.h"

#include "yaml/decoder.h"
#include "yaml/stream.h"

namespace yaml {

errors::Error Decode(std::string_view text, const RecordSchema& schema, void* record) {
  EventStream events(text);
  Decoder decoder(&events, schema, record);
  return decoder.Run();
}

}  // namespace yaml
