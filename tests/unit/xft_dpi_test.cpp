// The Xft.dpi resource read from the resource manager's text: the entry Xlib would pick wins,
// whatever the order, and anything that is not an Xft.dpi entry is passed over.
#include "platform/x11/xft_dpi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zelkoria::x11 {
namespace {

// Each row pairs the resource manager's text with the dpi XftDpiResource should return, or none.
// The rows fix Xlib's precedence: a tight binding beats a loose one in either order, a matched
// level beats a skipped one, a name beats a class, a class beats "?", and of two identical
// specifiers the later wins. Only the single best entry decides, so when its value is not a number
// or not positive, no dpi is returned even if a weaker entry has a good one.
struct Case {
  const char* name;
  std::string resources;
  std::optional<double> dpi;
};

// Lets gtest name a failing row by its label instead of dumping its fields.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class XftDpi : public ::testing::TestWithParam<Case> {};

// Both sides are optional, so an unexpected value and an unexpected nullopt each fail.
TEST_P(XftDpi, IsTheValueOfTheEntryXlibWouldPick) {
  EXPECT_EQ(XftDpiResource(GetParam().resources), GetParam().dpi);
}

// The final lambda turns each row's name into its test name, so names must stay unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Resources, XftDpi,
    ::testing::Values(
        Case{"None", "", std::nullopt},
        Case{"AsXrdbWritesIt", "Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        Case{"SpacedAndFractional", "  Xft.dpi :  144.5  \n", 144.5},
        Case{"ByClass", "Xft.Dpi:\t120\n", 120}, Case{"Loose", "*dpi:\t144\n", 144},
        Case{"LooseBeforeATightLast", "*.dpi:\t144\n", 144},
        Case{"AnyFirstLevel", "?.dpi:\t168\n", 168},
        Case{"TightOverLooseWhicheverComesFirst", "Xft.dpi:\t120\n*dpi:\t144\n", 120},
        Case{"TightOverLooseWhicheverComesLast", "*dpi:\t144\nXft.dpi:\t120\n", 120},
        Case{"AMatchedLevelOverASkippedOne", "Xft*dpi:\t110\n*dpi:\t144\n", 110},
        Case{"NameOverClass", "Xft.dpi:\t110\nXft.Dpi:\t130\n", 110},
        Case{"ClassOverAny", "?.dpi:\t100\nXft.dpi:\t96\nXft.Dpi:\t130\n", 96},
        Case{"TheLaterOfTheSameSpecifier", "Xft.dpi:\t120\nXft.dpi:\t192\n", 192},
        Case{"ACommentIsNoEntry", "! Xft.dpi:\t192\n", std::nullopt},
        Case{"OtherResources", "Other.dpi:\t192\nXft.dpi.x:\t192\ndpi:\t192\nXftdpi:\t1\n",
             std::nullopt},
        Case{"NoNumber", "Xft.dpi:\tlarge\n", std::nullopt},
        Case{"TheBestEntryDecidesEvenWithoutANumber", "*dpi:\t144\nXft.dpi:\tlarge\n",
             std::nullopt},
        Case{"NotPositive", "Xft.dpi:\t0\n", std::nullopt},
        Case{"NoFinalNewline", "Xft.dpi:\t96", 96}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkoria::x11
