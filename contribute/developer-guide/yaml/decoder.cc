/*
 * Decodes a stream of YAML events into a record in one pass, with an explicit stack of frames in
 * place of recursion. Run pulls events: the start of a node asks Expected what the innermost frame
 * wants and goes to the matching handler, and the end of a collection pops its frame. Completed
 * then moves an enclosing mapping on from key to value or back, so a handler must reach it, or
 * leave a frame or replay that will. Merged mappings write straight into the record of the mapping
 * they merge into, and bit masks on the frames decide which pair wins. Errors inside merged pairs
 * wait in findings_, where a later key can still withdraw them.
 */
#include "yaml/decoder.h"

#include <utility>

#include "format/format.h"
#include "yaml/base64.h"
#include "yaml/resolve.h"
#include "yaml/tags.h"

namespace yaml {
namespace {

constexpr char kMergeRefusal[] = "yaml: map merge requires map or sequence of maps as the value";

// The share of decoded values that may come from alias expansion: nearly all
// of a small document, a tenth of a very large one, scaled smoothly between.
double AllowedAliasRatio(std::size_t decodes) {
  constexpr double kLow = 400000, kHigh = 4000000;
  const double n = static_cast<double>(decodes);
  if (n <= kLow) return 0.99;
  if (n >= kHigh) return 0.10;
  // Linear between the two bounds: at 2,200,000 decodes, halfway, the share is 0.99 - 0.89 * 0.5 =
  // 0.545.
  return 0.99 - 0.89 * ((n - kLow) / (kHigh - kLow));
}

// Linear search with an exact match; the first field wins if two share a key, and kNone means the
// key names no field.
std::size_t FindField(const RecordSchema& record, std::string_view key) {
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    if (record.fields[i].key == key) return i;
  }
  return kNone;
}

void ResetMember(const Field& field, void* member) {
  switch (field.kind) {
    case FieldKind::kText: static_cast<std::string*>(member)->clear(); break;
    case FieldKind::kFlag: *static_cast<bool*>(member) = false; break;
    case FieldKind::kTextList: static_cast<TextList*>(member)->clear(); break;
    case FieldKind::kRecord: field.record->reset(member); break;
    case FieldKind::kRecordList: field.list->clear(member); break;
  }
}

// A quoted "<<" without the merge tag is an ordinary key.
bool IsMergeKey(const Event& event) {
  return event.type == EventType::kScalar && event.value == "<<" && (event.plain || event.tag == kMergeTag);
}

// A scalar shows its value whatever tag it carries (`!!map "1e400"` is still
// a scalar); a collection shows none.
std::string ValueForMessage(const Event& event) {
  if (event.type != EventType::kScalar) return {};
  const std::string_view value = event.value;
  // Lengths are in bytes: ten are shown whole, while the eleven of "abcdefghijk" become
  // `abcdefg...`.
  if (value.size() > 10) return format::Sprintf(" `%s...`", value.substr(0, 7));
  return format::Sprintf(" `%s`", value);
}

}  // namespace

// Quoted scalars pass too. Tagged ones do not, since a tag has to go through Resolve and may mean
// base64 data.
inline bool Decoder::IsPlainTextItem(const Event& event) const {
  return event.type == EventType::kScalar && event.tag.empty() && !frames_.empty() &&
         frames_.back().kind == FrameKind::kTextList;
}

inline bool Decoder::Count(const Event& event) {
  ++decodes_;
  if (event.replayed) ++aliased_;
  // Both floors must be passed before the ratio matters, so small documents may reuse anchors
  // freely. At 2000 decodes the limit is 0.99, so the refusal comes once more than 1980 of them
  // were replayed.
  if (aliased_ > 100 && decodes_ > 1000 &&
      static_cast<double>(aliased_) / static_cast<double>(decodes_) > AllowedAliasRatio(decodes_)) {
    Refuse(errors::Error::New("yaml: document contains excessive aliasing"));
    return false;
  }
  return true;
}

errors::Error Decoder::Run() {
  Event event;
  errors::Error error;
  for (;;) {
    const EventStream::Status status = events_->Next(&event, &error);
    if (status == EventStream::Status::kError) break;
    if (status == EventStream::Status::kEnd) {
      std::string message = "yaml: unmarshal errors:";
      bool any = false;
      for (const Finding& finding : findings_) {
        // A refusal that stood has already ended the run through refusal_, so one still listed
        // here was withdrawn.
        if (finding.withdrawn || finding.refusal) continue;
        message.append("\n  ").append(finding.text);
        any = true;
      }
      return any ? errors::Error::New(std::move(message)) : errors::Error();
    }
    // Going round Begin and Completed loses nothing: a list frame has no key or value state to
    // move on. A plain null still adds an empty item, so the list keeps its length.
    if (IsPlainTextItem(event)) {
      // Most events of a large file are these: decoded here, as Scalar would.
      if (Count(event)) items_.Add(event.plain && IsPlainNull(event.value) ? std::string_view() : event.value);
    } else if (event.starts_node()) {
      Begin(event);
    } else {
      End();
    }
    if (refusal_) {
      // The whole document parses before a refusal counts.
      error = events_->Finish();
      if (!error) return refusal_;
      break;
    }
  }
  // Reached only with a stream error in hand.
  schema_.reset(record_);
  return error;
}

inline Decoder::Target Decoder::Expected() const {
  // Once the root node is done the empty target, which is kSkip, makes anything after it be
  // skipped.
  if (frames_.empty()) return root_done_ ? Target{} : Target{Into::kRecord, record_, &schema_};
  const Frame& frame = frames_.back();
  switch (frame.kind) {
    case FrameKind::kSkip: return {};
    // The stored value target is still kSkip when the key named no usable field, which is how
    // unknown keys lose their values.
    case FrameKind::kRecord: return frame.awaiting_value ? frame.value : Target{Into::kKey};
    case FrameKind::kTextList: return {Into::kTextItem, frame.address};
    case FrameKind::kRecordList: return {Into::kRecordItem, frame.address, nullptr, frame.list};
    case FrameKind::kMergeList: return {Into::kMergeItem, nullptr, nullptr, nullptr, frame.merge_into};
  }
  return {};
}

void Decoder::Begin(const Event& event) {
  const Target target = Expected();
  // Must come before Count: skipped nodes are left out of both totals, so they cannot shift the
  // alias ratio.
  if (target.into == Into::kSkip) return Skip(event);
  if (!Count(event)) return;
  switch (event.type) {
    case EventType::kAlias: return Alias(event, target);
    case EventType::kScalar: return Scalar(event, target);
    case EventType::kSequenceStart: return Sequence(event, target);
    case EventType::kMappingStart: return Mapping(event, target);
    default: return;
  }
}

void Decoder::End() {
  if (frames_.empty()) return;  // libyaml balances its events; this is only a guard
  Frame& top = frames_.back();
  // For a skipped [[a]] the depth goes 1, 2, 1, 0, and only the last end pops the frame.
  if (top.kind == FrameKind::kSkip && --top.depth > 0) return;
  // Only what the end needs is kept: a frame is large to copy.
  const FrameKind kind = top.kind;
  void* const address = top.address;
  const std::size_t merge_into = top.merge_into;
  const std::uint64_t set = top.set;
  frames_.pop_back();
  // After the pop, frames_.size() is the index the ended frame had. The last pair of a finding is
  // its outermost, so its `first` is the mapping whose end settles it.
  if (!held_refusals_.empty() && findings_[held_refusals_.back()].merged_pairs.back().first == frames_.size()) {
    SettleRefusals();
  }
  if (kind == FrameKind::kTextList) *static_cast<TextList*>(address) = items_.Build();
  if (kind == FrameKind::kRecord && merge_into != kNone) {
    // Handed over only now, so that a key repeated inside the merged mapping can still decode
    // again. The `merged` bits block later mappings of the same merge; the `set` bits tell Key
    // that an own key must first clear the field.
    Frame& into = frames_[merge_into];
    into.merged |= set;
    into.set |= set;
  }
  Completed();
}

void Decoder::Completed() {
  if (frames_.empty()) {
    root_done_ = true;
    return;
  }
  Frame& frame = frames_.back();
  if (frame.kind != FrameKind::kRecord) return;
  // A value has just ended. Forgetting its target here makes the next key start from kSkip, so a
  // key that sets no target has its value skipped.
  if (frame.awaiting_value) {
    frame.value = Target{};
    frame.field = kNone;
  }
  frame.awaiting_value = !frame.awaiting_value;
}

// Skipped values are not decoded at all: their aliases are not expanded and
// their scalars not resolved.
void Decoder::Skip(const Event& event) {
  if (!event.starts_collection()) return Completed();
  if (event.replayed) {
    events_->StepOver(event);
    return Completed();
  }
  // Collections nested in a skipped one only raise its depth; they take no frames and so do not
  // count towards kMaxDepth.
  if (!frames_.empty() && frames_.back().kind == FrameKind::kSkip) {
    ++frames_.back().depth;
    return;
  }
  if (Frame* skip = Push(event, FrameKind::kSkip)) skip->depth = 1;
}

// An alias inside the node it names is no fault in itself: only meeting the
// same alias again inside its own expansion is, since that expansion would
// never end.
void Decoder::Alias(const Event& event, const Target& target) {
  const Event first = events_->First(event.anchored);
  const bool merging = target.into == Into::kMerge || target.into == Into::kMergeItem;
  // Checked before any replay. An alias to a sequence is refused here even if it holds mappings,
  // while a sequence written in place goes through Sequence.
  if (merging && first.type != EventType::kMappingStart) {
    RefuseValue(errors::Error::New(kMergeRefusal));
    return Completed();
  }
  if (events_->Expanding(event)) {
    return Refuse(errors::Error::New(format::Sprintf("yaml: anchor '%s' value contains itself", event.anchor)));
  }
  if (first.type == EventType::kScalar) {
    // Tells Key that the scalar about to be replayed came from an alias, so that a "<<" reached
    // this way is an ordinary key. Completed is not called here: the replayed node does that
    // itself.
    key_from_alias_ = target.into == Into::kKey;
    return events_->Play(event);
  }
  const bool accepted = first.type == EventType::kMappingStart
                            ? target.into == Into::kRecord || target.into == Into::kRecordItem || merging
                            : target.into == Into::kTextList || target.into == Into::kRecordList;
  if (!accepted) {
    // Refused by its shape alone, the node is not expanded.
    TypeError(first, {}, target);
    return Completed();
  }
  events_->Play(event);
}

void Decoder::Scalar(const Event& event, const Target& target) {
  if (target.into == Into::kKey) return Key(event);
  if (target.into == Into::kMerge || target.into == Into::kMergeItem) {
    RefuseValue(errors::Error::New(kMergeRefusal));
    return Completed();
  }
  const bool is_text = target.into == Into::kText || target.into == Into::kTextItem;
  Reading reading;
  // Text takes any scalar, so the resolved tag is only asked for when the target is something
  // else.
  if (!Read(event, !is_text, &reading)) return Completed();
  const std::string_view text = ReadText(event, reading);
  bool decoded = true;
  switch (target.into) {
    case Into::kText: static_cast<std::string*>(target.address)->assign(text); break;
    case Into::kTextItem: items_.Add(text); break;
    case Into::kFlag:
      if (reading.is_null || reading.tag == kBoolTag) {
        *static_cast<bool*>(target.address) = reading.flag;
      } else {
        decoded = false;
      }
      break;
    case Into::kTextList:
      // Null empties a list or record; any other scalar is a type error and leaves the earlier
      // contents alone.
      if (reading.is_null) static_cast<TextList*>(target.address)->clear();
      decoded = reading.is_null;
      break;
    case Into::kRecord:
      if (reading.is_null) target.record->reset(target.address);
      decoded = reading.is_null;
      break;
    case Into::kRecordList:
      if (reading.is_null) target.list->clear(target.address);
      decoded = reading.is_null;
      break;
    case Into::kRecordItem:
      // A null item still appends an element, whereas any other scalar appends nothing and the
      // item is dropped.
      if (reading.is_null) target.list->append(target.address);
      decoded = reading.is_null;
      break;
    default: break;
  }
  // Must precede Completed, which clears the field and flips the state that OpenMergedPairs reads.
  if (!decoded) TypeError(event, reading.tag, target);
  Completed();
}

void Decoder::Key(const Event& event) {
  Frame& frame = frames_.back();
  const bool from_alias = std::exchange(key_from_alias_, false);
  if (!from_alias && IsMergeKey(event)) {
    // Precedence among merged mappings holds within one "<<" value, so each merge key starts with
    // no fields taken.
    frame.merged = 0;
    frame.value = {Into::kMerge, nullptr, nullptr, nullptr, frames_.size() - 1};
    return Completed();
  }
  Reading reading;
  // Refused, the key names no field: its value is skipped.
  if (!Read(event, false, &reading)) return Completed();
  const std::string_view key = ReadText(event, reading);
  const std::size_t index = FindField(*frame.record, key);
  // Field 5 has bit 32. The masks hold 64 bits, one a field, so this relies on tables of at most
  // 64 fields. The `& 63` keeps the shift defined for kNone, whose bit is then ignored.
  const std::uint64_t bit = std::uint64_t{1} << (index & 63);
  if (index != kNone && (frame.blocked & bit) == 0) {
    const Field& field = frame.record->fields[index];
    void* member = field.address(frame.address);
    // In {<<: {r: {x: a}}, r: {y: b}} the merge has set r but the mapping has not, so r is emptied
    // first; otherwise x would survive beside y. A repeat of an own key has its `own` bit set and
    // decodes over the earlier value.
    if ((frame.set & bit) != 0 && (frame.own & bit) == 0) {
      // Only merges set it so far: the mapping's own pair stands alone.
      ResetMember(field, member);
      Withdraw(frame, frames_.size() - 1, index);
    }
    // Claimed on reading the key, before its value: even a value that fails to decode keeps later
    // merges out of the field.
    frame.own |= bit;
    frame.set |= bit;
    frame.field = index;
    switch (field.kind) {
      case FieldKind::kText: frame.value = {Into::kText, member}; break;
      case FieldKind::kFlag: frame.value = {Into::kFlag, member}; break;
      case FieldKind::kTextList: frame.value = {Into::kTextList, member}; break;
      case FieldKind::kRecord: frame.value = {Into::kRecord, member, field.record}; break;
      case FieldKind::kRecordList: frame.value = {Into::kRecordList, member, nullptr, field.list}; break;
    }
  }
  Completed();
}

void Decoder::Sequence(const Event& event, const Target& target) {
  switch (target.into) {
    case Into::kTextList:
      // Items gather in the builder, and the member keeps its old contents until End replaces
      // them.
      items_.Clear();
      Push(event, FrameKind::kTextList, target.address);
      return;
    case Into::kRecordList:
      // Cleared at the start, so a key given again replaces the list rather than adding to it.
      target.list->clear(target.address);
      if (Frame* list = Push(event, FrameKind::kRecordList, target.address)) list->list = target.list;
      return;
    case Into::kMerge:
      if (Frame* merges = Push(event, FrameKind::kMergeList)) merges->merge_into = target.frame;
      return;
    case Into::kMergeItem: RefuseValue(errors::Error::New(kMergeRefusal)); return Skip(event);
    default: TypeError(event, kSeqTag, target); return Skip(event);
  }
}

void Decoder::Mapping(const Event& event, const Target& target) {
  switch (target.into) {
    // The record is not reset, so when a key is given again, fields the new mapping does not name
    // keep their values.
    case Into::kRecord: PushRecord(event, target.address, target.record, kNone); return;
    case Into::kRecordItem:
      // The element's address is used until the item ends; nothing more is appended to this list
      // before then.
      PushRecord(event, target.list->append(target.address), target.list->element, kNone);
      return;
    case Into::kMerge:
    case Into::kMergeItem: {
      const Frame& into = frames_[target.frame];
      PushRecord(event, into.address, into.record, target.frame);
      return;
    }
    default: TypeError(event, kMapTag, target); return Skip(event);
  }
}

Decoder::Frame* Decoder::Push(const Event& event, FrameKind kind, void* address, const RecordSchema* record) {
  // On refusal no frame is pushed, so callers must check for nullptr before touching the result.
  if (frames_.size() >= kMaxDepth) {
    Refuse(DepthError(event.line));
    return nullptr;
  }
  // A frame is large. Copied from a constant into place, it is a few wide
  // moves; made aside and copied in, or value-initialised in place, it costs
  // more than the rest of a scalar's decode.
  static constexpr Frame kEmpty{};
  // Growing the vector may move the frames, so no Frame pointer or reference taken earlier may be
  // used after a Push. Links between frames are indexes for that reason.
  Frame& frame = frames_.emplace_back(kEmpty);
  frame.kind = kind;
  frame.address = address;
  frame.record = record;
  if (kind == FrameKind::kRecord) frame.first_finding = findings_.size();
  return &frame;
}

void Decoder::PushRecord(const Event& event, void* address, const RecordSchema* record, std::size_t merge_into) {
  std::uint64_t blocked = 0;
  std::size_t chain_root = frames_.size();
  if (merge_into != kNone) {
    const Frame& into = frames_[merge_into];
    // Taken by value before Push can move `into`. For <<: [{a: 1}, {a: 2, b: 3}] the second
    // mapping finds a blocked by `merged` and sets only b; `own` keeps out keys the merging
    // mapping already had, and `blocked` passes on the limits of outer merges.
    blocked = into.blocked | into.own | into.merged;
    chain_root = into.chain_root;
  }
  if (Frame* frame = Push(event, FrameKind::kRecord, address, record)) {
    frame->merge_into = merge_into;
    frame->blocked = blocked;
    frame->chain_root = chain_root;
  }
}

std::string_view Decoder::ReadText(const Event& event, const Reading& reading) const {
  if (reading.is_null) return {};
  // The view points into binary_ or the event, so it must be used before the next read overwrites
  // them.
  return reading.is_binary ? std::string_view(binary_) : event.value;
}

bool Decoder::Read(const Event& event, bool need_tag, Reading* reading) {
  // An untagged quoted scalar is text and never null, whatever it spells.
  if (event.tag.empty() && !event.plain) {
    reading->tag = kStrTag;
    return true;
  }
  if (event.tag.empty() && !need_tag) {
    reading->is_null = IsPlainNull(event.value);
    return true;
  }
  Resolution resolution;
  // When this returns false the refusal is already recorded, and the caller has only to complete
  // the value.
  if (errors::Error error = Resolve(event.tag, event.value, &resolution)) {
    RefuseValue(std::move(error));
    return false;
  }
  reading->tag = resolution.tag;
  reading->is_null = resolution.is_null;
  reading->flag = resolution.flag;
  if (resolution.tag == kBinaryTag) {
    if (!DecodeBase64(event.value, &binary_)) {
      RefuseValue(errors::Error::New("yaml: !!binary value contains invalid base64 data"));
      return false;
    }
    reading->is_binary = true;
  }
  return true;
}

void Decoder::TypeError(const Event& event, std::string_view resolved_tag, const Target& target) {
  std::string_view tag = resolved_tag;
  // A tag written on the scalar wins over the resolved one in the message.
  if (event.type == EventType::kScalar && !event.tag.empty()) tag = event.tag;
  if (event.type == EventType::kSequenceStart) tag = kSeqTag;
  if (event.type == EventType::kMappingStart) tag = kMapTag;
  std::string_view type_name;
  switch (target.into) {
    case Into::kFlag: type_name = kFlagTypeName; break;
    case Into::kTextList: type_name = kTextListTypeName; break;
    case Into::kRecord: type_name = target.record->type_name; break;
    case Into::kRecordList: type_name = target.list->type_name; break;
    case Into::kRecordItem: type_name = target.list->element->type_name; break;
    default: type_name = kTextTypeName; break;
  }
  findings_.push_back({format::Sprintf("line %d: cannot unmarshal %s%s into %s", event.line + 1, ShortTag(tag),
                                       ValueForMessage(event), type_name),
                       OpenMergedPairs()});
}

// Every mapping open here that is reading the value of a pair merged into
// others. Inside a merge chain only its innermost mapping reads a pair (the
// others read "<<"), so the walk jumps over each chain.
std::vector<Decoder::MergedPair> Decoder::OpenMergedPairs() const {
  std::vector<MergedPair> pairs;
  for (std::size_t i = frames_.size(); i-- > 0;) {
    const Frame& frame = frames_[i];
    if (frame.kind != FrameKind::kRecord || frame.merge_into == kNone) continue;
    // `last` is the merged mapping's own index and is excluded: repeating the key inside that
    // mapping does not withdraw the finding.
    if (frame.awaiting_value && frame.field != kNone) pairs.push_back({frame.field, frame.chain_root, i});
    // With a root at 2, a merge list at 3 and the merged mapping at 4, the pair is [2, 4) and the
    // loop's decrement resumes the walk at 1.
    i = frame.chain_root;
  }
  return pairs;
}

// Only findings made since the mapping began can name it, and each field is
// withdrawn at most once a mapping: the scans stay within the mapping's own
// findings, however many mappings a document has.
void Decoder::Withdraw(const Frame& frame, std::size_t index, std::size_t field) {
  for (std::size_t i = frame.first_finding; i < findings_.size(); ++i) {
    for (const MergedPair& merged : findings_[i].merged_pairs) {
      // Found while this mapping was open, at this very index.
      if (merged.field == field && merged.first <= index && index < merged.last) findings_[i].withdrawn = true;
    }
  }
}

void Decoder::Refuse(errors::Error error) {
  // The first refusal is kept; later ones are dropped.
  if (!refusal_) refusal_ = std::move(error);
}

void Decoder::RefuseValue(errors::Error error) {
  std::vector<MergedPair> pairs = OpenMergedPairs();
  // Outside merged pairs no later key can withdraw the value, so the refusal takes effect at once.
  if (pairs.empty()) return Refuse(std::move(error));
  // The size before the push is the index the new finding will have, so these two lines must keep
  // their order.
  held_refusals_.push_back(findings_.size());
  findings_.push_back({error.message(), std::move(pairs), false, true});
}

// The first that stands, in document order, is the refusal.
void Decoder::SettleRefusals() {
  const std::size_t mapping = frames_.size();
  // Walks back over the tail this mapping settles: with `first` values 0, 2, 2 and the mapping at
  // 2 ending, it goes from 3 to 1, and the entry for 0 goes on waiting.
  std::size_t settled = held_refusals_.size();
  while (settled > 0 && findings_[held_refusals_[settled - 1]].merged_pairs.back().first == mapping) --settled;
  for (std::size_t i = settled; i < held_refusals_.size(); ++i) {
    const Finding& held = findings_[held_refusals_[i]];
    if (!held.withdrawn) {
      Refuse(errors::Error::New(held.text));
      break;
    }
  }
  // Withdrawn or not, the settled entries leave the list, so the next end looks only at those
  // still open.
  held_refusals_.resize(settled);
}

}  // namespace yaml
