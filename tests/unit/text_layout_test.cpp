// Line breaking of the labels, the button caption and message texts.
#include "scene/text_layout.h"

#include <gtest/gtest.h>

#include "object_names.h"

namespace zelkoria::scene {
namespace {

using Lines = std::vector<std::string>;
// The ideographic space, 12 pixels wide by FixedMeasure like the other full-width characters.
const std::string kSp = "\u3000";

TEST(TextLayout, LabelsBreakPhraseByPhrase) {
  struct Case {
    ObjectName label;
    Lines lines;
  };
  // Label lines hold 120 pixels: ten full-width characters, or nine plus two half-width dots in
  // Label3's third line (108 + 6 + 6). Label3's caption has four spaces after から but only two fit,
  // so the two overflowing ones are dropped.
  const Case cases[] = {
      {ObjectName::Label2,
       {"貴方は" + kSp + kSp + kSp + kSp + kSp + kSp + kSp, "人身バイヤーに捕まり",
        "ここに幽閉されました", "青いラインより右側は", "使用しないでください"}},
      {ObjectName::Label3,
       {"ドラゴンの口から" + kSp + kSp, "血のようなものが" + kSp + kSp,
        "滴り落ちていますが\uFF65\uFF65", "はたして貴方の運命は", "どうなるのでしょうか",
        "\uFF65\uFF65"}},
      {ObjectName::Label4,
       {"妖しい部分はどんどん", "左クリックしてみまし", "ょう何かあるかもね\u30FB",
        "\u30FB\u30FB"}},
      {ObjectName::Label5, {"ディスプレイを綺麗に", "しておきましょう（笑", "）"}},
      {ObjectName::Label1, {","}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.label));
    EXPECT_EQ(LabelLines(Find(c.label)), c.lines);
  }
}

TEST(TextLayout, HalfWidthCharactersCountHalf) {
  EXPECT_EQ(FixedMeasure(U'A'), 6);
  EXPECT_EQ(FixedMeasure(U'\uFF65'), 6);   // half-width middle dot
  EXPECT_EQ(FixedMeasure(U'\u30FB'), 12);  // katakana middle dot
  EXPECT_EQ(FixedMeasure(kIdeographicSpace), 12);
  // Worked: a and b take 6 each and あ takes 12, filling 24 exactly, so cd starts the next line.
  EXPECT_EQ(BreakLines("ab\u3042cd", 24, FixedMeasure), (Lines{"ab\u3042", "cd"}));
}

TEST(TextLayout, CutsAtTheBoxHeightAndDropsOnlyOverflowingSpaces) {
  // The last argument caps the line count: two lines keep あい and うえ and drop お; zero gives no
  // lines at all.
  EXPECT_EQ(BreakLines("あいうえお", 24, FixedMeasure, 2), (Lines{"あい", "うえ"}));
  EXPECT_EQ(BreakLines("あいうえお", 24, FixedMeasure, 0), Lines{});
  // Spaces that fit stay, even at the start of a line; the rest of an overflowing run goes.
  EXPECT_EQ(BreakLines(kSp + "あ" + kSp + kSp + kSp + "い", 36, FixedMeasure),
            (Lines{kSp + "あ" + kSp, "い"}));
  // Empty text still yields one empty line, and a newline forces a break whatever the width.
  EXPECT_EQ(BreakLines("", 24, FixedMeasure), Lines{""});
  EXPECT_EQ(BreakLines("a\nb", 100, FixedMeasure), (Lines{"a", "b"}));
  // A character wider than the line still shows, alone.
  EXPECT_EQ(BreakLines("あい", 6, FixedMeasure), (Lines{"あ", "い"}));
}

TEST(TextLayout, UsesTheMeasureItIsGiven) {
  const Measure wide = [](char32_t) { return 20; };
  EXPECT_EQ(BreakLines("abcde", 40, wide), (Lines{"ab", "cd", "e"}));
}

TEST(TextLayout, ButtonCaptionKeepsEveryCharacterWithinTheButton) {
  const SceneObject& button = Find(ObjectName::Command1);
  const Lines lines = ButtonCaptionLines(button);
  std::string joined;
  for (const std::string& line : lines) {
    // Each line must fit the 105-pixel button less its inner margin on both sides, and the line
    // count times kFontPixels must fit its 97-pixel height.
    EXPECT_LE(LineWidth(line, FixedMeasure), 105 - 2 * kButtonInnerMargin) << line;
    joined += line;
  }
  EXPECT_LE(static_cast<int>(lines.size()) * kFontPixels, 97);
  // Only overflowing ideographic spaces may be dropped.
  std::string withoutSpaces, captionWithoutSpaces;
  // Both sides are compared with ideographic spaces removed, so any other lost or added character
  // fails.
  for (char32_t c : DecodeUtf8(joined))
    if (c != kIdeographicSpace) withoutSpaces += EncodeUtf8(std::u32string(1, c));
  for (char32_t c : DecodeUtf8(button.caption))
    if (c != kIdeographicSpace) captionWithoutSpaces += EncodeUtf8(std::u32string(1, c));
  EXPECT_EQ(withoutSpaces, captionWithoutSpaces);
}

TEST(TextLayout, MessagesWrapNarrowerThanForm1AndKeepEveryCharacter) {
  const std::string dragon =
      "俺は遺伝子操作によってうまれた龍だ、どこかにここから出るアイテムがあるはずだ・・・"
      "探してみろ・・・そして俺を始末してくれ";
  const std::string wrapped = WrapMessage(dragon);
  std::string unwrapped;
  int lines = 0;
  // A width of 1 << 20 never wraps, so this splits only at the newlines WrapMessage inserted;
  // rejoining the pieces must give the original text back.
  for (const std::string& line : BreakLines(wrapped, 1 << 20, FixedMeasure)) {
    EXPECT_LE(LineWidth(line, FixedMeasure), kMessageTextWidth);
    unwrapped += line;
    ++lines;
  }
  EXPECT_EQ(unwrapped, dragon);
  EXPECT_EQ(lines, 2);
  EXPECT_LT(kMessageTextWidth, 482);
  EXPECT_EQ(WrapMessage("無駄無駄（笑）"), "無駄無駄（笑）");
}

// Leading and repeated newlines pass through unchanged rather than being collapsed.
TEST(TextLayout, MessagesKeepTheirEmptyLinesWhereverTheyStand) {
  for (const std::string text : {"\n無駄", "無駄\n\n無駄", "\n\n無駄"}) {
    EXPECT_EQ(WrapMessage(text), text);
  }
}

TEST(TextLayout, Utf8RoundTripsAndSurvivesBrokenBytes) {
  const std::string text = "a\u3000\uFF65貴\U0001F600";
  EXPECT_EQ(DecodeUtf8(text), (std::u32string{U'a', U'\u3000', U'\uFF65', U'貴', U'\U0001F600'}));
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
  // A three-byte sequence cut after two bytes decodes to one U+FFFD per leftover byte.
  EXPECT_EQ(DecodeUtf8("\xE3\x81"), (std::u32string{U'\uFFFD', U'\uFFFD'}));
}

}  // namespace
}  // namespace zelkoria::scene
