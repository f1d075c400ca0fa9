#ifndef QUELM_YAML_TAGS_H_
#define QUELM_YAML_TAGS_H_

// The core YAML tags, in the long form the parser reports them, and the short
// form messages print: "tag:yaml.org,2002:str" is "!!str".

#include <string>
#include <string_view>

namespace yaml {

inline constexpr std::string_view kStrTag = "tag:yaml.org,2002:str";
inline constexpr std::string_view kBoolTag = "tag:yaml.org,2002:bool";
inline constexpr std::string_view kIntTag = "tag:yaml.org,2002:int";
inline constexpr std::string_view kFloatTag = "tag:yaml.org,2002:float";
inline constexpr std::string_view kNullTag = "tag:yaml.org,2002:null";
inline constexpr std::string_view kTimestampTag = "tag:yaml.org,2002:timestamp";
inline constexpr std::string_view kBinaryTag = "tag:yaml.org,2002:binary";
inline constexpr std::string_view kMergeTag = "tag:yaml.org,2002:merge";
inline constexpr std::string_view kSeqTag = "tag:yaml.org,2002:seq";
inline constexpr std::string_view kMapTag = "tag:yaml.org,2002:map";

// "!!str" for kStrTag; any other tag unchanged.
std::string ShortTag(std::string_view tag);

}  // namespace yaml

#endif  // QUELM_YAML_TAGS_H_
