/*
 * Shows an integer on a row of child objects by giving each one the material of its digit. start()
 * collects the places and settles the maximum, update() clamps the number and rewrites the places
 * when it changes, and lateUpdate() centres the visible digits when leading zeros are off. The
 * renderers' enabled flags link the two steps: write() sets them, and leadingGap() reads them back
 * to find where the number begins.
 */
#include "prank/prank_font_numbers.h"

#include <algorithm>
#include <string>

#include "engine/render/renderers.h"

namespace QuorvelPrank {
namespace {

using Digit = std::shared_ptr<eng::Material> PrankFontNumbers::*;
// The position in this table is the digit's value, so the order matters to digit(); start() also
// walks it to copy the materials.
constexpr Digit kDigits[10] = {&PrankFontNumbers::digit_0, &PrankFontNumbers::digit_1,
                               &PrankFontNumbers::digit_2, &PrankFontNumbers::digit_3,
                               &PrankFontNumbers::digit_4, &PrankFontNumbers::digit_5,
                               &PrankFontNumbers::digit_6, &PrankFontNumbers::digit_7,
                               &PrankFontNumbers::digit_8, &PrankFontNumbers::digit_9};
// 999,999,999 is the largest all-nines value an int holds.
constexpr int kMaxPlacesForMaximum = 9;

// Null for an empty reference as well as for a place without a renderer, so callers need one check
// only.
eng::MeshRenderer* rendererOf(const eng::Ref<eng::GameObject>& place) {
    return place ? place->getComponent<eng::MeshRenderer>() : nullptr;
}

bool shown(const eng::Ref<eng::GameObject>& place) {
    eng::MeshRenderer* r = rendererOf(place);
    return r && r->enabled();
}

}  // namespace

ENG_REGISTER(PrankFontNumbers) {
    b.field("number", &PrankFontNumbers::number)
        .field("digit_0", &PrankFontNumbers::digit_0)
        .field("digit_1", &PrankFontNumbers::digit_1)
        .field("digit_2", &PrankFontNumbers::digit_2)
        .field("digit_3", &PrankFontNumbers::digit_3)
        .field("digit_4", &PrankFontNumbers::digit_4)
        .field("digit_5", &PrankFontNumbers::digit_5)
        .field("digit_6", &PrankFontNumbers::digit_6)
        .field("digit_7", &PrankFontNumbers::digit_7)
        .field("digit_8", &PrankFontNumbers::digit_8)
        .field("digit_9", &PrankFontNumbers::digit_9)
        .field("cloneFontNumbers", &PrankFontNumbers::cloneFontNumbers)
        .field("maxNumber", &PrankFontNumbers::maxNumber)
        .field("showLeftZeros", &PrankFontNumbers::showLeftZeros);
}

// d must be 0 to 9, as it indexes the table directly.
const std::shared_ptr<eng::Material>& PrankFontNumbers::digit(int d) const {
    return this->*kDigits[d];
}

void PrankFontNumbers::start() {
    // The materials are copied once, so later changes in the source display are not followed.
    if (PrankFontNumbers* from = cloneFontNumbers.get())
        for (Digit d : kDigits) this->*d = from->*d;
    childTransforms.clear();
    for (eng::Transform* child : transform().children())
        childTransforms.emplace_back(&child->gameObject());
    // Builds the largest number that fits: three places give 9 + 90 + 900 = 999. No places give 0,
    // which pins the number to 0.
    if (maxNumber <= 0) {
        int places = std::min(static_cast<int>(childTransforms.size()), kMaxPlacesForMaximum);
        int sum = 0;
        for (int p = 0, power = 1; p < places; ++p, power *= 10) sum += 9 * power;
        maxNumber = sum;
    }
}

void PrankFontNumbers::update() {
    // The clamped value is written back, so readers such as PrankController::Run() get a number
    // within range.
    number = std::clamp(number, 0, maxNumber);
    // written_ starts at INT_MIN, which no clamped number equals, so the first update writes.
    if (number != written_) write(number);
}

void PrankFontNumbers::write(int value) {
    written_ = value;
    const std::string text = std::to_string(value);
    const int count = static_cast<int>(childTransforms.size());
    const int length = static_cast<int>(text.size());
    // Right-aligns the text. For 42 in five places first is 3, so places 3 and 4 show 4 and 2 and
    // places 0 to 2 are zeros or hidden. For 1234 in three places first is -1, and 234 is shown.
    const int first =
        count - length;  // place of the leftmost character; negative drops leading digits
    for (int i = 0; i < count; ++i) {
        eng::MeshRenderer* r = rendererOf(childTransforms[i]);
        if (!r) continue;
        int d = -1;
        if (i >= first)
            d = text[i - first] - '0';
        else if (showLeftZeros)
            d = 0;
        r->setEnabled(d >= 0);
        if (d >= 0) r->setSharedMaterial(digit(d));
    }
}

// Hidden, hidden, shown, shown gives 2. A place without a renderer counts as hidden.
int PrankFontNumbers::leadingGap() const {
    for (size_t i = 0; i + 1 < childTransforms.size(); ++i)
        if (!shown(childTransforms[i]) && shown(childTransforms[i + 1]))
            return static_cast<int>(i + 1);
    return 0;
}

void PrankFontNumbers::lateUpdate() {
    if (showLeftZeros) return;
    const int gap = leadingGap();
    // The layout depends only on how many places are hidden, so a new number of the same length
    // moves nothing. The initial -1 forces the first pass.
    if (gap == laidOutGap_) return;
    laidOutGap_ = gap;
    const int count = static_cast<int>(childTransforms.size());
    for (int i = gap; i < count; ++i) {
        if (!shown(childTransforms[i])) continue;
        eng::Transform& t = childTransforms[i]->transform();
        float w = t.localScale.x;
        // Digits stand 0.6 of their width apart, and the added 0.3 is half a step, which centres
        // the row on x = 0. With width 1, two digits land at -0.3 and 0.3, three at -0.6, 0 and
        // 0.6.
        t.localPosition.x =
            w * 0.6f * (static_cast<float>(i - gap) - static_cast<float>(count - gap) / 2.f) +
            w * 0.3f;
    }
}

}  // namespace QuorvelPrank
