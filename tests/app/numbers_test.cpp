// Numbers from the command line, script lines and scene fields: nan, inf and values past the
// target type are refused with a message, never taken (a wait of nan never ends; 2^32 frames
// wraps to 0).
#include <gmock/gmock.h>

#include "app/options.h"
#include "app/script.h"
#include "engine/core/field_codecs.h"

namespace {

using ::testing::HasSubstr;

// Each message is compared whole, so a change to an option's bounds or wording must be made here
// too. Both "nan" and "1e400", which is past the range of a double, must end in the option's
// ordinary range message.
TEST(PlayerNumbers, OptionsRefuseNanInfAndValuesPastTheirBounds) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fps", "nan"}, "--fps takes a number from 1 to 1000"},
        {{"--fps", "inf"}, "--fps takes a number from 1 to 1000"},
        {{"--seconds", "-nan"}, "--seconds takes a number above 0 and at most 86400 (a day)"},
        {{"--seconds", "1e400"}, "--seconds takes a number above 0 and at most 86400 (a day)"},
        {{"--seconds", "1e308"}, "--seconds takes a number above 0 and at most 86400 (a day)"},
        {{"--screen", "100000x100000"}, "--screen takes WxH, each from 1 to 16384, e.g. 1080x1920"},
        {{"--screen", "99999999999x1"}, "--screen takes WxH, each from 1 to 16384, e.g. 1080x1920"},
        {{"--frames", "4294967296"}, "--frames takes a whole number from 1 to 2147483647"},
        {{"--frames", "2147483648"}, "--frames takes a whole number from 1 to 2147483647"},
        {{"--dpi", "99999999999999999999"}, "--dpi takes a whole number from 1 to 10000"},
        {{"--dpi", "1000000"}, "--dpi takes a whole number from 1 to 10000"},
        {{"--seed", "99999999999999999999"}, "--seed takes a whole number from 0"},
    };
    for (const auto& [args, message] : cases) {
        // Declared anew for each row, so a message left by the row before can't satisfy this one.
        std::string error;
        bool help = false;
        EXPECT_FALSE(player::parseOptions(args, error, help)) << args[0] << " " << args[1];
        EXPECT_EQ(error, message);
    }
    // The accepted side of the --frames bound: 2147483647 is the largest 32-bit int, and the table
    // above refuses 2147483648, one more.
    std::string error;
    bool help = false;
    auto ok = player::parseOptions({"--frames", "2147483647", "--fps", "30"}, error, help);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->frames, 2147483647);
}

// Two limits are at work. A number outside -1e10 to 1e10 is refused whatever the command, while
// "wait 86401" and "frames 2147483648" lie inside that range and fall to the command's own limit.
TEST(PlayerNumbers, ScriptLinesRefuseNanInfFramesPastIntAndWaitsPastADay) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait nan\n", "'nan' is not a number"},
        {"wait inf\n", "'inf' is not a number"},
        {"tap 1 -inf\n", "'-inf' is not a number"},
        {"frames 2147483648\n", "frames needs a whole number from 0 to 2147483647"},
        {"frames 1e300\n", "'1e300' is not a number from -1e10 to 1e10"},
        {"wait 1e308\n", "'1e308' is not a number from -1e10 to 1e10"},
        {"wait 86401\n", "wait takes at most 86400 seconds (a day)"},
        {"tap 1e300 1\n", "'1e300' is not a number from -1e10 to 1e10"},
        {"swipe 0 0 1 1 1e6\n", "the swipe needs a duration above 0 and at most a day"},
        {"hold-object Egg 1e7\n", "at most a day"},
    };
    for (auto [text, message] : cases) {
        player::ParseError error;
        EXPECT_FALSE(player::parseScript(text, error)) << text;
        EXPECT_EQ(error.line, 1) << text;
        EXPECT_THAT(error.message, HasSubstr(message)) << text;
    }
}

// A scene field read from a number that does not fit its type.
class NumberReader : public eng::FieldReader {
public:
    // Answers only as a number: the other getters report failure or emptiness, so a codec can get
    // a value from it through getNumber() alone.
    explicit NumberReader(double d) : d_(d) {}
    bool isNull() const override { return false; }
    bool getBool(bool&) const override { return false; }
    bool getNumber(double& out) const override {
        // Passes the value on unchecked, nan and infinity included, which leaves the refusal to
        // the codec under test.
        out = d_;
        return true;
    }
    bool getString(std::string&) const override { return false; }
    bool isArray() const override { return false; }
    size_t size() const override { return 0; }
    std::unique_ptr<FieldReader> at(size_t) const override { return nullptr; }
    std::unique_ptr<FieldReader> member(std::string_view) const override { return nullptr; }
    eng::GameObject* findObject(std::string_view) const override { return nullptr; }
    std::string assetPath(std::string_view) const override { return {}; }
    std::string where() const override { return "test"; }

private:
    double d_;
};

TEST(PlayerNumbers, SceneFieldsRefuseValuesPastTheirType) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // 2147483648 and -2147483649 are each one step outside a 32-bit int, and a double holds both
    // exactly. 2.5 is in range but not whole.
    for (double d : {1e10, 2147483648.0, -2147483649.0, 2.5, nan, inf}) {
        // The 7 is a marker: a refused read must leave the field's earlier value as it was, not a
        // clamped or half-converted one.
        int v = 7;
        std::string error;
        EXPECT_FALSE(eng::FieldCodec<int>::read(v, NumberReader(d), error)) << d;
        EXPECT_EQ(v, 7);
        EXPECT_FALSE(error.empty());
    }
    int v = 0;
    std::string error;
    // The lowest int is itself accepted, which pins the bound between -2147483648 and -2147483649.
    EXPECT_TRUE(eng::FieldCodec<int>::read(v, NumberReader(-2147483648.0), error)) << error;
    EXPECT_EQ(v, -2147483648);
    uint8_t small = 0;
    // 256 is the first value past a uint8_t; the range in the message follows the field's type.
    EXPECT_FALSE(eng::FieldCodec<uint8_t>::read(small, NumberReader(256), error));
    EXPECT_EQ(error, "expected a whole number from 0 to 255");
    float f = 0;
    // 1e39 is finite as a double but past the largest float, about 3.4e38, so converting it would
    // not give a finite value.
    EXPECT_FALSE(eng::FieldCodec<float>::read(f, NumberReader(1e39), error));
    EXPECT_FALSE(eng::FieldCodec<float>::read(f, NumberReader(nan), error));
    EXPECT_EQ(error, "expected a finite number");
    // -1.5 has an exact float form, so the comparison below can be exact.
    EXPECT_TRUE(eng::FieldCodec<float>::read(f, NumberReader(-1.5), error));
    EXPECT_EQ(f, -1.5f);
}

}  // namespace
