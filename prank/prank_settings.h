#pragma once
// The settings-store keys of the prank toolkit and their checked reads. A stored value is
// outside input: one of the wrong type, an unknown name or a page out of range is reset or
// clamped with a warning, never taken as it stands.
#include <span>
#include <string>
#include <string_view>

namespace QuorvelPrank {

inline constexpr std::string_view kSecondsOrTouchesKey = "QuorvelPrank_SecondsOrTouches";
inline constexpr std::string_view kItemsTypeKey = "QuorvelPrank_ItemsType";
inline constexpr std::string_view kItemsPageIndexKey = "QuorvelPrank_itemsPageIndex_metadata";
inline constexpr std::string_view kSoundsActiveKey = "SoundsActive";

// The stored name under `key` when it is one of `allowed`; empty when the key is missing. Any
// other value (another name, a number) is deleted with a warning and reads as empty.
std::string storedChoice(std::string_view key, std::span<const std::string_view> allowed);

// The stored page of the chosen item group, in [1, pageMax]. A missing key reads 1; a value
// out of range is clamped and a non-numeric one reset to 1, both written back with a warning.
int storedPageIndex(int pageMax);

// True when "SoundsActive" is 1 (the default). A value other than 0 or 1, or a non-numeric
// one, is reset to 1 with a warning.
bool soundsActive();

}  // namespace QuorvelPrank
