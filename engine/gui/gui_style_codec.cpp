// Scene-file reading and printing of GUI styles and skins (format in gui.h).
#include <cmath>

#include "engine/core/field_codecs.h"
#include "engine/gui/gui.h"

namespace eng {

namespace {

// The reader has no object test of its own: an object is what is none of the other kinds.
bool isObject(const FieldReader& r) {
    // The values are only probes and are thrown away; what matters is that each typed getter
    // refuses the value.
    bool b;
    double d;
    std::string s;
    return !r.isNull() && !r.isArray() && !r.getBool(b) && !r.getNumber(d) && !r.getString(s);
}

// `what` brings its own article, so "a border" gives "expected a border object".
bool expectObject(const FieldReader& r, const char* what, std::string& error) {
    if (isObject(r)) return true;
    error = std::string("expected ") + what + " object";
    return false;
}

// A whole number from `lo` to `hi`; sizes from a scene file are bounded so that a stray value
// cannot ask the text layout or the drawing for absurd sizes.
bool readBounded(const FieldReader& r, std::string_view key, int& field, int lo, int hi,
                 std::string& error) {
    // Starts from the present value, so a key left out keeps it; that value then goes through the
    // same range test.
    double d = field;
    if (!codec::readMember(r, key, d, error)) return false;
    // The comparison with floor turns away fractions such as 2.5 and also NaN, which equals
    // nothing. Infinity passes it but fails the range test. Both limits are allowed.
    if (d != std::floor(d) || d < lo || d > hi) {
        error = std::string(key) + ": expected a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    // Exact, since only whole numbers between two int limits get this far.
    field = static_cast<int>(d);
    return true;
}

// Upper limits for scene values, each itself allowed: font sizes and borders in readBounded,
// padding in the style reader.
constexpr int kMaxFontSize = 1000;
constexpr int kMaxBorder = 8192;
constexpr float kMaxPadding = 8192;

}  // namespace

bool FieldCodec<RectOffset>::read(RectOffset& v, const FieldReader& r, std::string& error) {
    if (!expectObject(r, "a border", error)) return false;
    // All members are read into a copy that replaces `v` only once every one is accepted, so a bad
    // "bottom" does not leave a border with a new "left". The other readers here work the same
    // way.
    RectOffset out = v;
    if (!readBounded(r, "left", out.left, 0, kMaxBorder, error) ||
        !readBounded(r, "right", out.right, 0, kMaxBorder, error) ||
        !readBounded(r, "top", out.top, 0, kMaxBorder, error) ||
        !readBounded(r, "bottom", out.bottom, 0, kMaxBorder, error))
        return false;
    v = out;
    return true;
}

std::string FieldCodec<RectOffset>::print(const RectOffset& v) {
    // Members come in the order they are read, with bare keys and whole numbers.
    return "{left: " + std::to_string(v.left) + ", right: " + std::to_string(v.right) +
           ", top: " + std::to_string(v.top) + ", bottom: " + std::to_string(v.bottom) + "}";
}

bool FieldCodec<GUIStyleState>::read(GUIStyleState& v, const FieldReader& r, std::string& error) {
    if (!expectObject(r, "a style state", error)) return false;
    GUIStyleState out = v;
    // A null background clears the picture; a missing one keeps it.
    if (auto bg = r.member("background"); bg && bg->isNull()) out.background.reset();
    if (!codec::readMember(r, "background", out.background, error) ||
        !codec::readMember(r, "textColor", out.textColor, error))
        return false;
    // Reached only when both members were accepted, so a bad text colour also leaves the old
    // picture in place.
    v = std::move(out);
    return true;
}

std::string FieldCodec<GUIStyleState>::print(const GUIStyleState& v) {
    return "{background: " + FieldCodec<std::shared_ptr<Texture>>::print(v.background) +
           ", textColor: " + FieldCodec<Color>::print(v.textColor) + "}";
}

// The nested states and the border start from the style's present values, so a scene can change
// the hover colour alone and keep the rest. The size and range tests come before the copy is
// stored, as the drawing code uses these numbers without checking them again.
bool FieldCodec<GUIStyle>::read(GUIStyle& v, const FieldReader& r, std::string& error) {
    if (!expectObject(r, "a style", error)) return false;
    GUIStyle out = v;
    if (!codec::readMember(r, "normal", out.normal, error) ||
        !codec::readMember(r, "hover", out.hover, error) ||
        !codec::readMember(r, "active", out.active, error) ||
        !readBounded(r, "fontSize", out.fontSize, 0, kMaxFontSize, error) ||
        !codec::readMember(r, "alignment", out.alignment, error) ||
        !codec::readMember(r, "wordWrap", out.wordWrap, error) ||
        !codec::readMember(r, "richText", out.richText, error) ||
        !codec::readMember(r, "padding", out.padding, error) ||
        !codec::readMember(r, "border", out.border, error))
        return false;
    // The value must have an entry in the name table. The unsigned cast turns a negative value
    // into a huge one, so this single comparison covers both ends.
    if (static_cast<size_t>(out.alignment) >= EnumNames<TextAnchor>::names.size()) {
        error = "alignment: no such alignment";
        return false;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(out.padding >= 0 && out.padding <= kMaxPadding)) {
        // The cast makes the message say 8192 instead of 8192.000000.
        error =
            "padding: expected a number from 0 to " + std::to_string(static_cast<int>(kMaxPadding));
        return false;
    }
    v = std::move(out);
    return true;
}

// Builds on the printers of its parts, so a change to how a state or a border prints shows up here
// and in the skin as well.
std::string FieldCodec<GUIStyle>::print(const GUIStyle& v) {
    return "{normal: " + FieldCodec<GUIStyleState>::print(v.normal) +
           ", hover: " + FieldCodec<GUIStyleState>::print(v.hover) +
           ", active: " + FieldCodec<GUIStyleState>::print(v.active) +
           ", fontSize: " + std::to_string(v.fontSize) +
           ", alignment: " + FieldCodec<TextAnchor>::print(v.alignment) +
           ", wordWrap: " + FieldCodec<bool>::print(v.wordWrap) +
           ", richText: " + FieldCodec<bool>::print(v.richText) +
           ", padding: " + FieldCodec<float>::print(v.padding) +
           ", border: " + FieldCodec<RectOffset>::print(v.border) + "}";
}

bool FieldCodec<GUISkin>::read(GUISkin& v, const FieldReader& r, std::string& error) {
    if (!expectObject(r, "a skin", error)) return false;
    GUISkin out = v;
    // The lower limit is 1, not 0 as in a style: a style's 0 means the skin's size, and the skin
    // has nothing further to fall back on.
    if (!readBounded(r, "fontSize", out.fontSize, 1, kMaxFontSize, error) ||
        !codec::readMember(r, "box", out.box, error) ||
        !codec::readMember(r, "label", out.label, error) ||
        !codec::readMember(r, "button", out.button, error) ||
        !codec::readMember(r, "textArea", out.textArea, error))
        return false;
    v = std::move(out);
    return true;
}

// Prints every member, including those still at their defaults, so the result is the full skin and
// not just what a scene changed.
std::string FieldCodec<GUISkin>::print(const GUISkin& v) {
    return "{fontSize: " + std::to_string(v.fontSize) +
           ", box: " + FieldCodec<GUIStyle>::print(v.box) +
           ", label: " + FieldCodec<GUIStyle>::print(v.label) +
           ", button: " + FieldCodec<GUIStyle>::print(v.button) +
           ", textArea: " + FieldCodec<GUIStyle>::print(v.textArea) + "}";
}

}  // namespace eng
