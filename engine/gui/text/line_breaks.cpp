#include "engine/gui/text/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/gui/text/utf8.h"

namespace eng {

namespace {

// One iterator per thread: making one loads the rules and dictionaries.
icu::BreakIterator* lineIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            log::error(std::string("text: no line break iterator: ") + u_errorName(status));
            made.reset();
        }
        return made;
    }();
    return iterator.get();
}

}  // namespace

std::vector<uint32_t> lineBreaks(std::string_view utf8) {
    std::vector<uint32_t> out;
    if (utf8.empty()) return out;
    icu::BreakIterator* it = lineIterator();
    if (!it) return out;
    // Decoded as the shaper decodes (a malformed byte is one U+FFFD), keeping the byte offset
    // of every UTF-16 unit so that ICU's positions map back.
    icu::UnicodeString text;
    std::vector<uint32_t> byteAt;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t at = static_cast<uint32_t>(i);
        const char32_t c = text_utf8::next(utf8, i);
        text.append(static_cast<UChar32>(c));
        byteAt.resize(static_cast<size_t>(text.length()), at);
    }
    byteAt.push_back(static_cast<uint32_t>(utf8.size()));
    it->setText(text);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        const uint32_t byte = byteAt[static_cast<size_t>(b)];
        if (byte > 0 && byte < utf8.size()) out.push_back(byte);
    }
    return out;
}

}  // namespace eng
