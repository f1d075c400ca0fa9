#ifndef QUELM_YAML_DECODER_H_
#define QUELM_YAML_DECODER_H_

// The typed decode of one document into a record described by a field table,
// in one pass over its events. It is lenient: keys that name no field are
// skipped with their values at every level, a key given again decodes again
// over the earlier value, and a value of the wrong shape is a type error that
// is noted and skipped (a failing list item is dropped) while decoding goes
// on. Aliases play their anchored node again; "<<" merges mappings the way
// YAML defines it: a pair merged in is not inserted when the mapping has the
// key itself, before or after the merge (then its value, and any type error
// or refusal it gave, count for nothing), and earlier merged mappings win
// over later ones.
//
// A pair merged in is decoded as it comes, before the mapping's later keys
// are known, so what its value gives is held until they are: its type errors
// until the document ends, its refusal until the mapping ends. A refusal met
// meanwhile outside merged values wins over a held one, as a mapping's own
// pairs come before what it merges. Refusals of the reader itself (an alias
// that contains itself, excessive aliasing, nesting too deep) stop the decode
// at once wherever they are met.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "errors/error.h"
#include "yaml/event.h"
#include "yaml/schema.h"
#include "yaml/stream.h"
#include "yaml/text_list.h"

namespace yaml {

class Decoder {
 public:
  Decoder(EventStream* events, const RecordSchema& schema, void* record)
      : events_(events), schema_(schema), record_(record) {}

  // Decodes every event of the document. Fails with the stream's error (and
  // resets the record to all-empty: nothing of a document that does not
  // parse is used), with a refusal (the record as far as it got), or with
  // the type errors, all of them, in document order.
  errors::Error Run();

 private:
  // What the next node is decoded into.
  enum class Into : std::uint8_t {
    kSkip, kKey, kText, kFlag, kTextList, kTextItem, kRecord, kRecordList, kRecordItem, kMerge, kMergeItem
  };
  struct Target {
    Into into = Into::kSkip;
    void* address = nullptr;
    const RecordSchema* record = nullptr;    // kRecord
    const RecordListSchema* list = nullptr;  // kRecordList, kRecordItem
    std::size_t frame = kNone;               // kMerge, kMergeItem: the mapping merged into
  };

  // A collection being decoded.
  enum class FrameKind : std::uint8_t { kSkip, kRecord, kTextList, kRecordList, kMergeList };
  struct Frame {
    FrameKind kind = FrameKind::kSkip;
    void* address = nullptr;
    const RecordSchema* record = nullptr;
    const RecordListSchema* list = nullptr;
    std::size_t depth = 0;          // kSkip: collections open inside the skipped one
    std::size_t merge_into = kNone;  // kRecord merged into another, kMergeList: that mapping
    std::size_t first_finding = 0;  // kRecord: findings made before it began
    std::size_t chain_root = 0;     // kRecord: the unmerged mapping its merges end in (its own index if none)
    bool awaiting_value = false;    // kRecord: a key was read
    std::size_t field = kNone;      // kRecord: the field that key names, kNone when none
    Target value;                   // kRecord: where that key's value goes
    // kRecord, one bit a field: fields it may not set (its merging mapping has
    // them), set by its own keys, set by the merge under way, set at all.
    std::uint64_t blocked = 0, own = 0, merged = 0, set = 0;
  };

  // A merged pair whose value was being decoded when a type error or a
  // refusal was found: its field, and the frames it was merged into, which
  // are those of the mappings at [first, last) in frames_ (a merge chain is
  // one run of the stack, `first` its unmerged mapping). The own key for
  // that field in any of them withdraws it.
  struct MergedPair {
    std::size_t field, first, last;
  };
  // A type error, or a refusal held while a key may still withdraw it; the
  // pairs innermost first.
  struct Finding {
    std::string text;
    std::vector<MergedPair> merged_pairs;
    bool withdrawn = false;
    bool refusal = false;
  };

  // How a scalar reads.
  struct Reading {
    std::string_view tag;  // long form; left empty when not asked for
    bool is_null = false;
    bool flag = false;
    bool is_binary = false;  // the text is binary_, decoded
  };

  bool IsPlainTextItem(const Event& event) const;  // an untagged scalar in a list of text
  Target Expected() const;
  void Begin(const Event& event);
  void End();
  void Completed();  // a whole node was decoded at the innermost frame
  void Skip(const Event& event);
  bool Count(const Event& event);  // the guard against alias expansion
  void Alias(const Event& event, const Target& target);
  void Scalar(const Event& event, const Target& target);
  void Key(const Event& event);
  void Sequence(const Event& event, const Target& target);
  void Mapping(const Event& event, const Target& target);
  // A new innermost frame of `kind`, all else empty; nullptr, with the
  // refusal, when the decode would nest too deep.
  Frame* Push(const Event& event, FrameKind kind, void* address = nullptr, const RecordSchema* record = nullptr);
  // A record's frame; merged into frame `merge_into` unless kNone.
  void PushRecord(const Event& event, void* address, const RecordSchema* record, std::size_t merge_into);
  bool Read(const Event& event, bool need_tag, Reading* reading);
  std::string_view ReadText(const Event& event, const Reading& reading) const;  // the text it stores
  void TypeError(const Event& event, std::string_view resolved_tag, const Target& target);
  std::vector<MergedPair> OpenMergedPairs() const;  // those whose values are being decoded
  void Withdraw(const Frame& frame, std::size_t index, std::size_t field);
  // Refuses the document: the decode stops after the event at hand.
  void Refuse(errors::Error error);
  // Refuses the value being decoded, which is skipped; held while it is part
  // of merged pairs. The caller completes or skips the value.
  void RefuseValue(errors::Error error);
  // Settles the held refusals that a key of the mapping at frames_.size(),
  // just ended, could have withdrawn.
  void SettleRefusals();

  EventStream* events_;
  const RecordSchema& schema_;
  void* record_;
  std::vector<Frame> frames_;
  bool root_done_ = false;
  bool key_from_alias_ = false;  // the scalar that follows is an alias used as a key
  std::size_t decodes_ = 0;
  std::size_t aliased_ = 0;
  // The items of the list of text being decoded (only one can be: its items
  // are scalars), packed into the list at its end.
  TextList::Builder items_;
  std::string binary_;  // the last !!binary scalar read, decoded
  std::vector<Finding> findings_;
  // The held refusals among findings_, in document order. The index of the
  // mapping that settles each (its outermost pair's `first`) never falls
  // along the list, so those the end of a mapping settles are its tail.
  std::vector<std::size_t> held_refusals_;
  errors::Error refusal_;
};

}  // namespace yaml

#endif  // QUELM_YAML_DECODER_H_
