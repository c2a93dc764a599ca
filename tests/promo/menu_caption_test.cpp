// A menu caption's font size follows the characters of its text, whatever their script: a
// caption in Thai or Arabic is as large as a Latin one of as many letters.
#include <gtest/gtest.h>

#include "promo/menu_screen.h"

namespace qv::test {
namespace {

struct SameLength {
    const char* latin;
    const char* other;
};

TEST(MenuCaption, ACaptionIsSizedByItsCharactersNotItsBytes) {
    const eng::Rect box{0, 0, 200, 120};
    const SameLength cases[] = {
        {"CANCEL", "ยกเลิก"},         // Thai, 6 characters in 18 bytes
        {"ABCDE", "إلغاء"},          // Arabic, 5 in 10
        {"MORE", "もっと見"},        // Japanese, 4 in 12
        {"MEHR APPS", "עוד אפליק"},  // Hebrew, 9 in 17
    };
    for (const SameLength& c : cases) {
        const int latin = captionFontSize(box, c.latin, 0.6f);
        EXPECT_LT(latin, 72) << c.latin << " is narrowed by its width, not its height";
        EXPECT_EQ(captionFontSize(box, c.other, 0.6f), latin) << c.other;
    }
}

}  // namespace
}  // namespace qv::test
