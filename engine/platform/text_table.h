#pragma once
// A table of translated texts: one row per language, one text per key, the keys an enum class
// whose last entry is Count. The rule that picks a language's row lives here and only here:
// - a Hindi locale (three-letter code "hin") takes the Hindi row, whatever language the device
//   reports (devices report Hindi as Unknown); the Hindi row is marked kHindi;
// - a device's Simplified or Traditional Chinese takes a row of its own form where there is one,
//   else the Chinese row;
// - any other language takes its own row; Unknown takes none.
// A language without a row gets none from find(); orFirst() gives the first row (the table's
// own fallback language, English where a table has it) instead.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/platform/device.h"
#include "engine/platform/device_profile.h"

namespace eng {

// The marker of the Hindi row.
inline constexpr SystemLanguage kHindi = SystemLanguage::Unknown;
inline constexpr std::string_view kHindiLocale = "hin";

// The row's language as a person would name it ("Hindi" for the Hindi row).
inline std::string_view textLanguageName(SystemLanguage language) {
    return language == kHindi ? std::string_view("Hindi") : systemLanguageName(language);
}

template <class Key>
inline constexpr size_t kTextKeyCount = static_cast<size_t>(Key::Count);

template <class Key>
struct TextRow {
    SystemLanguage language;
    std::array<std::string_view, kTextKeyCount<Key>> texts;

    constexpr std::string_view operator[](Key key) const { return texts[static_cast<size_t>(key)]; }
};

template <class Key>
class TextTable {
public:
    using Row = TextRow<Key>;

    template <size_t N>
    constexpr TextTable(const std::array<Row, N>& rows) : rows_(rows) {}

    const Row* find(SystemLanguage language, std::string_view iso3) const {
        if (iso3 == kHindiLocale) return exact(kHindi);
        if (language == SystemLanguage::Unknown) return nullptr;
        if (const Row* row = exact(language)) return row;
        if (language == SystemLanguage::ChineseSimplified ||
            language == SystemLanguage::ChineseTraditional)
            return exact(SystemLanguage::Chinese);
        return nullptr;
    }
    const Row& orFirst(SystemLanguage language, std::string_view iso3) const {
        const Row* row = find(language, iso3);
        return row ? *row : rows_.front();
    }
    // The rows for the device's language and locale.
    const Row* forDevice() const { return find(Device::systemLanguage(), Device::iso3Language()); }
    const Row& forDeviceOrFirst() const {
        return orFirst(Device::systemLanguage(), Device::iso3Language());
    }

    std::span<const Row> rows() const { return rows_; }

private:
    const Row* exact(SystemLanguage language) const {
        for (const Row& row : rows_)
            if (row.language == language) return &row;
        return nullptr;
    }

    std::span<const Row> rows_;
};

}  // namespace eng
