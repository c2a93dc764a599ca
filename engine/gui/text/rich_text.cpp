/*
 * Turns marked-up text into plain bytes with a source offset and a colour index for each. One pass
 * over the source either consumes a known tag, which changes only the stack of open colours, or
 * copies a single byte under the innermost open colour. Working bytewise suits UTF-8, where '<'
 * and '>' never occur inside a longer sequence.
 */
#include "engine/gui/text/rich_text.h"

#include <optional>

namespace eng {
namespace {

std::optional<Color> parseHexColor(std::string_view hex) {
    // The length check also bounds the writes to v below.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return {};
    uint8_t v[8];
    for (size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        if (c >= '0' && c <= '9')
            v[i] = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v[i] = static_cast<uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v[i] = static_cast<uint8_t>(c - 'A' + 10);
        else
            return {};
    }
    uint8_t ch[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
        // One digit stands for both halves of the byte: 'a' is 10, and 10 * 17 is 170, the same as
        // "aa". Alpha stays 255 unless a fourth digit is given.
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<uint8_t>(v[i] * 17);
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<uint8_t>(v[2 * i] * 16 + v[2 * i + 1]);
    }
    return Color::rgba8(ch[0], ch[1], ch[2], ch[3]);
}

}  // namespace

RichText parseRichText(std::string_view source, bool markup) {
    RichText out;
    out.plain.reserve(source.size());
    out.sourceOffset.reserve(source.size() + 1);
    out.colorIndex.reserve(source.size());
    std::vector<uint16_t> stack;  // open colours, innermost last
    for (size_t i = 0; i < source.size();) {
        if (markup && source[i] == '<') {
            const size_t close = source.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                bool consumed = true;
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                } else if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                } else if (tag.starts_with("color=#")) {
                    auto c = parseHexColor(tag.substr(7));
                    // The limit keeps the index pushed below within 16 bits.
                    if (c && out.palette.size() < 0xFFFF) {
                        out.palette.push_back(*c);
                        // The size after the push is the index plus one, which leaves 0 free for
                        // the base colour.
                        stack.push_back(static_cast<uint16_t>(out.palette.size()));
                    } else {
                        consumed = false;
                    }
                } else {
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a rejected tag only its '<' is copied, so a real tag further on is still found: in
        // "a < b <b>c" the first '<' stays and "<b>" is removed.
        out.plain.push_back(source[i]);
        out.sourceOffset.push_back(static_cast<uint32_t>(i));
        out.colorIndex.push_back(stack.empty() ? 0 : stack.back());
        ++i;
    }
    // The extra entry lets the end of the text be mapped too: "<b>hi</b>" gives offsets 3, 4 and
    // 9.
    out.sourceOffset.push_back(static_cast<uint32_t>(source.size()));
    return out;
}

}  // namespace eng
